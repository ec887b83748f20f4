#include "support/FileUtils.h"

namespace velmoor {

std::string GetProgramFolder()
{
    return FolderOf(GetProgramPath());
}

std::string GetProgramTitle()
{
    std::string name = BaseName(GetProgramPath());
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

}  // namespace velmoor
