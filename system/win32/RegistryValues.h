#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace velmoor {

// Text values of the registry, in the program's UTF-8.

// Sets `name` of the open key to `data` as REG_SZ; false when the system refuses.
bool WriteRegistryText(HKEY key, const std::string& name, const std::string& data);

// The text of `name` (REG_SZ or REG_EXPAND_SZ, unexpanded); nothing when the value is missing or
// holds no text.
std::optional<std::string> ReadRegistryText(HKEY key, const std::string& name);

}  // namespace velmoor
