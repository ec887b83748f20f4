#pragma once
#include <optional>
#include <string>

namespace velmoor::test {

// The process's environment as the program reads it (std::getenv), in UTF-8 on every system.
std::optional<std::string> GetEnvironmentValue(const std::string& name);
// Sets `name` to `value`, or removes it when `value` is empty.
void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value);

}  // namespace velmoor::test
