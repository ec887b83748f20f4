#pragma once
#include <string>
#include <string_view>

namespace velmoor {

// The program's UTF-8 text as the wide text Windows' W functions take, and back; ill-formed
// input becomes U+FFFD as everywhere in the program.
std::wstring WideOf(std::string_view utf8);
std::string Utf8OfWide(std::wstring_view wide);

}  // namespace velmoor
