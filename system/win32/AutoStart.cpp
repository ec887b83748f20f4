#include "system/AutoStart.h"

#include "system/win32/RegistryValues.h"
#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

#include <vector>

namespace velmoor {

namespace {

// The command lines Windows runs when the user logs in.
constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where the system's start-up settings (Task Manager's Startup tab) switch a Run value off: a
// binary value of the same name whose first byte is even when the entry may run.
constexpr const wchar_t* kStartupApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
constexpr BYTE kApprovedStateMask = 1;

bool OpenRunKey(CRegKey& key, REGSAM access)
{
    return ::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                             key.Receive(), nullptr)
        == ERROR_SUCCESS;
}

bool SwitchedOffByUser(const std::wstring& name)
{
    CRegKey approved;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kStartupApprovedKey, 0, KEY_READ, approved.Receive()) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    std::vector<BYTE> state(sizeof(DWORD) * 4);
    DWORD size = static_cast<DWORD>(state.size());
    if (::RegQueryValueExW(approved.Get(), name.c_str(), nullptr, &type, state.data(), &size) != ERROR_SUCCESS
        || type != REG_BINARY || size == 0)
        return false;
    return (state[0] & kApprovedStateMask) != 0;
}

}  // namespace

AutoStartForm SystemAutoStartForm()
{
    return AutoStartForm::CommandLine;
}

std::string AutoStartEntryLocation(const std::string& name)
{
    return name;
}

bool IsAutoStartEntryEnabled(const std::string& location)
{
    CRegKey run;
    if (location.empty() || ::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_READ, run.Receive()) != ERROR_SUCCESS)
        return false;
    const std::optional<std::string> command = ReadRegistryText(run.Get(), location);
    return command && !command->empty() && !SwitchedOffByUser(WideText(location));
}

bool WriteAutoStartEntry(const std::string& location, std::string_view content)
{
    CRegKey run;
    // One value set in one call: the earlier command line stays whole when it fails.
    return !location.empty() && !content.empty() && OpenRunKey(run, KEY_SET_VALUE)
        && WriteRegistryText(run.Get(), location, std::string(content));
}

bool RemoveAutoStartEntry(const std::string& location)
{
    CRegKey run;
    if (location.empty())
        return false;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, run.Receive()) != ERROR_SUCCESS)
        return true;  // no Run key, no entry
    const LSTATUS status = ::RegDeleteValueW(run.Get(), WideText(location).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace velmoor
