#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmoor {

// `text` in the Chinese narrow code page (GBK, Windows' code page 936; where the system decodes
// GB18030 its four-byte forms too) as UTF-8. Nothing when the system has no converter for the
// code page or `text` holds a sequence it cannot decode, also one cut off at the end: never a part.
std::optional<std::string> DecodeChineseCodePage(std::string_view text);

}  // namespace velmoor
