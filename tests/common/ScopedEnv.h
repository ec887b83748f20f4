#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "common/Environment.h"

namespace velmoor::test {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value)
        : m_name(name), m_old(GetEnvironmentValue(name))
    {
        SetEnvironmentValue(m_name, value);
    }
    ScopedEnv(const char* name, const char* value)
        : ScopedEnv(name, value ? std::optional<std::string>(value) : std::nullopt)
    {
    }
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, std::optional<std::string>(value)) {}
    // A path in UTF-8, as the program reads paths from the environment.
    ScopedEnv(const char* name, const std::filesystem::path& value)
        : ScopedEnv(name, std::optional<std::string>(Utf8Of(value)))
    {
    }
    ~ScopedEnv() { SetEnvironmentValue(m_name, m_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static std::string Utf8Of(const std::filesystem::path& path)
    {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

}  // namespace velmoor::test
