#pragma once
#include <string>

namespace velmoor {

// File paths as text, split and joined by the system's path syntax (system/PathSyntax.h): "/" on
// Linux; on Windows "\" written, and "/" read as well.

// True when `path` names the same place from any current folder ("/x"; "C:\x", "\\server\share").
bool IsAbsolutePath(const std::string& path);

// The last part of `path` (after its last separator); `path` itself when it has none.
std::string BaseName(const std::string& path);

// `path` up to and including its last separator ("/a/" of "/a/b", "C:\" of "C:\b"); "" when it
// has none.
std::string FolderOf(const std::string& path);

// The folder holding `path`, without a trailing separator ("/a" of "/a/b"); "" when it has none
// or when that folder is a root: a root without its separator is no path ("C:" even names the
// drive's current folder).
std::string ParentOf(const std::string& path);

// `name` below `folder` with the system's separator between them (none added when `folder` ends
// in one); "" when `folder` is "", so that an unknown folder never turns into a root or the
// current folder.
std::string JoinPath(const std::string& folder, const std::string& name);

// `folder` ending in a separator (the system's, when one is added); "" stays "".
std::string WithTrailingSeparator(const std::string& folder);

// `relative`, whose parts are separated by "/" (as in an archive), with the system's separator.
std::string WithSystemSeparators(std::string relative);

}  // namespace velmoor
