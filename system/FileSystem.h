#pragma once
#include <string>

namespace velmoor {

// What the file system says about paths, in the program's UTF-8 paths.

// The full path of the running program file, with symbolic links resolved. Never cut: a
// shortened path would name another file. "" when it cannot be read.
std::string GetProgramPath();

// True when a file or folder exists at `path` (symbolic links followed). False for "".
bool PathExists(const std::string& path);

// The target of the symbolic link `link`, whatever its length; "" when it cannot be read (or the
// system has no such links).
std::string ReadSymbolicLink(const std::string& link);

}  // namespace velmoor
