#pragma once
#include <span>
#include <string_view>

namespace velmoor {

// The resources the program file carries (res/): the PNG images, the icon, the error page, the
// uninstaller and the plug-in package. A Linux build compiles them into a table of the program
// (cmake/Embed.cmake, read by res/EmbeddedResources.cpp); a Windows build puts them into the
// program file's resource section, where the system's own tools find them too.

// Bytes of resource `id` of `type` ("PNG", "ICON", "HTML", "UNISTS", "PLUGIN"); empty when the
// program carries none. An icon's bytes are its PNG image. The bytes live as long as the process.
std::span<const unsigned char> FindProgramResource(int id, std::string_view type);

}  // namespace velmoor
