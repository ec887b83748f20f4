#pragma once
#include <string>

namespace velmoor {

// The system's register of the current user's uninstall entries (on Windows the registry below
// HKEY_CURRENT_USER). Where the system keeps no such register, the program keeps its own file.
// A key is a path below the user's root, such as "SOFTWARE\...\Uninstall\<name>".

// True when the system keeps the register.
bool HasUninstallKeys();

// Sets the text value `name` of `key` to `data`, creating the key. False when it cannot be
// stored, and always where the system keeps no register.
bool SetUninstallValue(const std::string& key, const std::string& name, const std::string& data);

// The text value `name` of `key`; "" when either is missing or the value holds no text.
std::string UninstallValue(const std::string& key, const std::string& name);

// Removes `key` with its values and subkeys. True when it is gone afterwards, also when it never
// existed; false where the system keeps no register.
bool RemoveUninstallKey(const std::string& key);

}  // namespace velmoor
