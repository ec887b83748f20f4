#pragma once
#include <string>

namespace velmoor {

// The system's own links to programs (Windows' shell links, ".lnk" files). Where the system has
// none, the program writes its links itself (freedesktop entries on Linux).

// True when the desktop and the start menu take shell links.
bool HasShellLinks();

// Saves at `path` a shell link that starts the program file `target` without arguments,
// replacing a link there. False when it cannot be saved, and always where the system has no
// shell links.
bool SaveShellLink(const std::string& path, const std::string& target);

// The program file the shell link at `path` starts; "" when there is no readable link.
std::string ShellLinkTarget(const std::string& path);

}  // namespace velmoor
