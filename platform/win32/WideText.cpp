/*
 * Converts between UTF-8 and Windows wide strings through support/TextCoding's UTF-16 functions,
 * copying code units one for one.
 */
#include "platform/win32/WideText.h"

#include "support/TextCoding.h"

namespace velmoor {

// Without this, the element-wise copies would not keep UTF-16 intact.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 code units");

std::wstring WideOf(std::string_view utf8)
{
    const std::u16string units = Utf8ToUtf16(utf8);
    return std::wstring(units.begin(), units.end());
}

std::string Utf8OfWide(std::wstring_view wide)
{
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

}  // namespace velmoor
