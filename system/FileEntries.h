#pragma once
#include <string>

namespace velmoor {

// Single entries of the file system, in the program's UTF-8 paths: folders made one at a time,
// files and links removed without following links, paths resolved.

// Creates the folder `path`, whose parent must exist, with `permissions` (POSIX mode bits;
// systems without them ignore them). False when it cannot be made, also when something is there.
bool CreateFolder(const std::string& path, unsigned permissions);

// True when `path` is a folder itself, not a symbolic link to one.
bool IsRealFolder(const std::string& path);

// Removes the folder `path` when it is empty; false when it is not, or is no folder.
bool RemoveEmptyFolder(const std::string& path);

// Removes the regular file or symbolic link `path` (never a link's target); false for anything
// else (a folder, a device) or when it could not be removed.
bool RemoveFileOrLink(const std::string& path);

// The absolute path of `path` with every symbolic link, "." and ".." resolved, without a
// trailing separator; "" when `path` is "" or does not exist.
std::string ResolvePath(const std::string& path);

// True when the existing file at `path` may be written by this process (not read-only to it).
bool CanWriteFile(const std::string& path);

}  // namespace velmoor
