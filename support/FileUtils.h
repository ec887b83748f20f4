#pragma once
#include <string>

// The program's path, the existence test and link reading are the system's.
#include "system/FileSystem.h"
// BaseName, FolderOf and the other path helpers these are used with.
#include "support/PathText.h"

namespace velmoor {

// Paths of the running program, from the system's program path.

// The folder of the running program file, ending in its separator (a root keeps its own: "/",
// "C:\"). "" when the program path cannot be read.
std::string GetProgramFolder();

// The program file's name without its extension ("velmoor"): the caption of the message boxes
// the program shows in its own name.
std::string GetProgramTitle();

}  // namespace velmoor
