#pragma once
#include <string>
#include <string_view>

namespace velmoor {

// The program's UTF-8 text as Windows' UTF-16 and back, by support/TextCoding's rule.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);

// A UTF-8 path for the wide file functions: every "/" becomes "\", which not every Windows
// function takes in place of it.
std::wstring WidePath(std::string_view utf8Path);

// The parent folder of a wide path (up to the last separator, without it); "" when it has none.
std::wstring WideParent(const std::wstring& path);

}  // namespace velmoor
