#include "system/ChineseCodePage.h"

#include "system/win32/WideText.h"

#include <windows.h>

#include <vector>

namespace velmoor {

namespace {

// GBK, Windows' simplified-Chinese code page.
constexpr UINT kChineseCodePage = 936;

}  // namespace

std::optional<std::string> DecodeChineseCodePage(std::string_view text)
{
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    // MB_ERR_INVALID_CHARS refuses an undecodable sequence, also a lead byte cut off at the end.
    const int size = ::MultiByteToWideChar(kChineseCodePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::vector<wchar_t> wide(static_cast<std::size_t>(size));
    if (::MultiByteToWideChar(kChineseCodePage, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), size) != size)
        return std::nullopt;
    return Utf8Text(std::wstring_view(wide.data(), wide.size()));
}

}  // namespace velmoor
