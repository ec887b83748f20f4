#pragma once
#include <string>

namespace velmoor {

// Creates the folder `path` and every missing folder above it, each with `permissions` (POSIX
// mode bits, such as 0700 for a folder private to the user; systems without them ignore them).
// True when the folder is there afterwards, also when it was there before.
bool CreateFolderTree(const std::string& path, unsigned permissions);

}  // namespace velmoor
