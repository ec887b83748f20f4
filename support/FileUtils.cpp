#include "support/FileUtils.h"

namespace velmoor {

std::string GetProgramFolder()
{
    const std::string path = GetProgramPath();
    const auto slash = path.rfind('/');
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
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace velmoor
