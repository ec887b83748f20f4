#include "system/ShellLinks.h"

namespace velmoor {

// Linux desktops take freedesktop entries, which the program writes itself.

bool HasShellLinks()
{
    return false;
}

bool SaveShellLink(const std::string&, const std::string&)
{
    return false;
}

std::string ShellLinkTarget(const std::string&)
{
    return {};
}

}  // namespace velmoor
