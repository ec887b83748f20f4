#include "support/FileUtils.h"

#include <filesystem>

namespace velmoor {

namespace {

// Where the last folder of `path` ends: at a slash, or on Windows also at its own backslash.
std::size_t LastSeparator(const std::string& path)
{
    constexpr bool kBackslashSeparates = std::filesystem::path::preferred_separator == '\\';
    return path.find_last_of(kBackslashSeparates ? "/\\" : "/");
}

}  // namespace

std::string GetProgramFolder()
{
    const std::string path = GetProgramPath();
    const auto slash = LastSeparator(path);
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1);
}

std::string GetProgramTitle()
{
    std::string name = BaseName(GetProgramPath());
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::string BaseName(const std::string& path)
{
    const auto slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace velmoor
