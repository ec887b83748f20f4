/*
 * Splits and joins path text with the separator rules of system/PathSyntax.h. Each splitter finds
 * the last separator through LastSeparator, which gives npos when there is none. Each joiner adds
 * PathSeparator() only when the folder does not already end in one.
 */
#include "support/PathText.h"

#include "system/PathSyntax.h"

namespace velmoor {

namespace {

std::size_t LastSeparator(const std::string& path)
{
    // Scans from the end, so the index is that of the last separator. An empty path returns npos
    // at once.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1]))
            return i - 1;
    }
    return std::string::npos;
}

bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && IsPathSeparator(path.back());
}

}  // namespace

bool IsAbsolutePath(const std::string& path)
{
    return PathRootLength(path) > 0;
}

std::string BaseName(const std::string& path)
{
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string ParentOf(const std::string& path)
{
    const std::size_t separator = LastSeparator(path);
    // A last separator inside the root, as counted by PathRootLength, would leave only part of a
    // root, so "" is returned. For "/a/b" the separator at 2 gives "/a".
    if (separator == std::string::npos || separator < PathRootLength(path))
        return {};
    return path.substr(0, separator);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return {};
    return EndsWithSeparator(folder) ? folder + name : folder + PathSeparator() + name;
}

std::string WithTrailingSeparator(const std::string& folder)
{
    if (folder.empty() || EndsWithSeparator(folder))
        return folder;
    return folder + PathSeparator();
}

std::string WithSystemSeparators(std::string relative)
{
    for (char& c : relative) {
        if (c == '/')
            c = PathSeparator();
    }
    return relative;
}

}  // namespace velmoor
