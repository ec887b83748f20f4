/*
 * Thin wrappers over POSIX calls that answer false, or an empty string, for an empty path or a
 * failing call.
 */
#include "system/FileEntries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace velmoor {

bool RemoveEmptyFolder(const std::string& path)
{
    return !path.empty() && ::rmdir(path.c_str()) == 0;
}

bool RemoveFileOrLink(const std::string& path)
{
    struct stat info {};
    // lstat rather than stat, so a symbolic link is removed itself and its target is left alone.
    // Folders and special files are refused.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        return false;
    return ::unlink(path.c_str()) == 0;
}

std::string ResolvePath(const std::string& path)
{
    if (path.empty())
        return {};
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

bool CanWriteFile(const std::string& path)
{
    return !path.empty() && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace velmoor
