#pragma once
#include <string>
#include <string_view>

#include "support/TextCoding.h"

namespace velmoor {

// Windows' UTF-16 text (wchar_t is 16 bits there) and the program's, under support/TextCoding's
// one rule for bad input: for the window backend and its web engine. (The system services keep
// their own, system/win32/WideText, since they link none of the program's libraries.)

inline std::wstring WideFromUtf8(std::string_view text)
{
    const std::u16string wide = Utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

inline std::u16string U16FromWide(const wchar_t* text, std::size_t length)
{
    return text != nullptr ? std::u16string(text, text + length) : std::u16string();
}

inline std::wstring WideFromU16(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

inline std::string Utf8FromWide(const wchar_t* text, std::size_t length)
{
    return Utf16ToUtf8(U16FromWide(text, length));
}

}  // namespace velmoor
