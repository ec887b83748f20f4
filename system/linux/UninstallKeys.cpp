#include "system/UninstallKeys.h"

namespace velmoor {

// Linux keeps no register of uninstall entries: the program keeps its own file.

bool HasUninstallKeys()
{
    return false;
}

bool SetUninstallValue(const std::string&, const std::string&, const std::string&)
{
    return false;
}

std::string UninstallValue(const std::string&, const std::string&)
{
    return {};
}

bool RemoveUninstallKey(const std::string&)
{
    return false;
}

}  // namespace velmoor
