#pragma once
#include <optional>
#include <string>

namespace velmoor {

// Entry names and target paths of the plug-in package.

// The entry name as the package records it: leading drive designations ("C:") and separators
// dropped, and everything up to a "\..\", "\../", "/../" or "/..\" dropped, repeated until none
// applies. A name that begins with ".." and a separator is left as it is.
std::string SanitisePackageName(std::string name);

// The path below the extraction folder that `targetName` names, with "/" between its parts;
// nothing for a name that could reach outside it: an absolute or drive path, a ".." part (with
// either separator) or no name at all. Empty and "." parts are dropped.
std::optional<std::string> PackageRelativePath(const std::string& targetName);

}  // namespace velmoor
