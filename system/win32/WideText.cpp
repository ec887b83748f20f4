/*
 * Converts text between UTF-8 and Windows' UTF-16 through support/TextCoding; the static_assert
 * lets UTF-16 units be copied one for one into wchar_t.
 */
#include "system/win32/WideText.h"

#include "support/TextCoding.h"

namespace velmoor {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::wstring WideText(std::string_view utf8)
{
    const std::u16string units = Utf8ToUtf16(utf8);
    return std::wstring(units.begin(), units.end());
}

std::string Utf8Text(std::wstring_view wide)
{
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

std::wstring WidePath(std::string_view utf8Path)
{
    std::wstring path = WideText(utf8Path);
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

std::wstring WideParent(const std::wstring& path)
{
    // Either separator counts: "C:\a/b.txt" gives "C:\a", and "b.txt" gives "".
    const auto separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

}  // namespace velmoor
