#pragma once
#include <string>

namespace velmoor {

// Single file-system steps for code that checks each level of a path itself, in the program's
// UTF-8 paths.

enum class PathKind { Missing, File, Folder, Other };
enum class LinkHandling { Follow, Report };

// What stands at `path`. With LinkHandling::Report a symbolic link (or a junction) is Other,
// never followed; anything neither file nor folder (a device, a pipe) is Other too.
PathKind KindOfPath(const std::string& path, LinkHandling links);

enum class FolderCreation { Created, AlreadyThere, Failed };

// Creates the one folder `path` (its parent must exist) with `permissions` (POSIX mode bits;
// systems without them ignore them). AlreadyThere when anything of that name stands there.
FolderCreation CreateFolder(const std::string& path, unsigned permissions);

// The process's current folder; "" when it cannot be read.
std::string CurrentFolder();

}  // namespace velmoor
