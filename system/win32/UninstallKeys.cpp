/*
 * Keeps text values under subkeys of HKEY_CURRENT_USER. SetUninstallValue creates the key when it
 * is missing and then writes to it. UninstallValue opens the key for reading only, and
 * RemoveUninstallKey deletes the key with all its subkeys. An empty key name is turned down before
 * any registry call.
 */
#include "system/UninstallKeys.h"

#include "system/win32/RegistryValues.h"
#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

namespace velmoor {

bool HasUninstallKeys()
{
    return true;
}

bool SetUninstallValue(const std::string& key, const std::string& name, const std::string& data)
{
    CRegKey opened;
    if (key.empty()
        || ::RegCreateKeyExW(HKEY_CURRENT_USER, WideText(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                             nullptr, opened.Receive(), nullptr)
            != ERROR_SUCCESS)
        return false;
    return WriteRegistryText(opened.Get(), name, data);
}

std::string UninstallValue(const std::string& key, const std::string& name)
{
    CRegKey opened;
    // A missing key and a missing value both read as "".
    if (key.empty() || ::RegOpenKeyExW(HKEY_CURRENT_USER, WideText(key).c_str(), 0, KEY_READ, opened.Receive()) != ERROR_SUCCESS)
        return {};
    return ReadRegistryText(opened.Get(), name).value_or("");
}

bool RemoveUninstallKey(const std::string& key)
{
    // "" would name the user's whole root.
    if (key.empty())
        return false;
    // With a subkey named, the key itself goes along with everything below it.
    const LSTATUS status = ::RegDeleteTreeW(HKEY_CURRENT_USER, WideText(key).c_str());
    // A key that is already gone counts as removed, so removing it twice succeeds both times.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace velmoor
