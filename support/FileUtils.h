#pragma once
#include <string>

// The program's path, the existence test and link reading are the system's.
#include "system/FileSystem.h"

namespace velmoor {

// Paths of the running program, from the system's program path.

// The folder of the running program file, ending in its separator ("/", or a backslash on Windows; "/"
// for a program at the root). "" when the program path cannot be read.
std::string GetProgramFolder();

// The program file's name without its extension ("velmoor"): the caption of the message boxes
// the program shows in its own name.
std::string GetProgramTitle();

// The last component of `path` (after the last "/", on Windows also after the last backslash).
std::string BaseName(const std::string& path);

}  // namespace velmoor
