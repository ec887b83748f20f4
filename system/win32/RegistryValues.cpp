/*
 * Writes and reads registry text values, converting between the program's UTF-8 and UTF-16.
 * Reading queries twice: first for the type and size, then into a buffer one character larger.
 * Trailing nulls are then trimmed.
 */
#include "system/win32/RegistryValues.h"

#include "system/win32/WideText.h"

#include <vector>

namespace velmoor {

bool WriteRegistryText(HKEY key, const std::string& name, const std::string& data)
{
    const std::wstring wideName = WideText(name);
    const std::wstring wideData = WideText(data);
    // The byte count takes the terminating null along, as readers of REG_SZ expect it.
    const auto bytes = static_cast<DWORD>((wideData.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key, wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wideData.c_str()), bytes)
        == ERROR_SUCCESS;
}

std::optional<std::string> ReadRegistryText(HKEY key, const std::string& name)
{
    const std::wstring wideName = WideText(name);
    DWORD type = 0;
    DWORD bytes = 0;
    // A missing value, or one of any other type such as DWORD or binary, gives nothing.
    if (::RegQueryValueExW(key, wideName.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // Room for a terminating null the stored text may lack.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    // If the value grew between the two queries, this call fails and the result is nothing.
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes)
        != ERROR_SUCCESS)
        return std::nullopt;
    // `bytes` now holds the count actually stored. An odd count loses its last byte in the
    // division.
    std::wstring text(buffer.data(), bytes / sizeof(wchar_t));
    // Drops the terminator and any further trailing nulls. Nulls inside the text stay.
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return Utf8Text(text);
}

}  // namespace velmoor
