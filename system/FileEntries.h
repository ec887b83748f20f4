#pragma once
#include <string>

namespace velmoor {

// Single entries of the file system, in the program's UTF-8 paths (folders are made one at a
// time by PathSteps): files and links removed without following links, paths resolved.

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
