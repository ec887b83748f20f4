/*
 * Turns UTF-8 text into the system's ANSI code page by way of UTF-16, and gives back the UTF-8
 * text unchanged when either conversion call fails.
 */
#include "system/NarrowText.h"

#include "system/win32/WideText.h"

#include <windows.h>

#include <vector>

namespace velmoor {

std::string ToSystemNarrowText(const std::string& utf8Text)
{
    if (utf8Text.empty())
        return {};
    const std::wstring wide = WideText(utf8Text);
    const int length = static_cast<int>(wide.size());
    // What the ANSI code page cannot hold becomes "?", as the interface promises.
    const char fallback[] = "?";
    const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, fallback, nullptr);
    // Non-empty input never converts to nothing, so zero here means the call failed.
    if (size <= 0)
        return utf8Text;
    std::vector<char> narrow(static_cast<std::size_t>(size));
    if (::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, narrow.data(), size, fallback, nullptr) != size)
        return utf8Text;
    return std::string(narrow.data(), narrow.size());
}

}  // namespace velmoor
