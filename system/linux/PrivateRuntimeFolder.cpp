#include "system/linux/PrivateRuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace velmoor {

namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kOthersAccess = 0077;  // group and others

// A real folder (not a link) of the current user that no one else may read, write or enter.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & kOthersAccess) == 0;
}

}  // namespace

std::string PrivateRuntimeFolder(const char* runtimeDir, const std::string& fallbackBase)
{
    if (runtimeDir != nullptr && runtimeDir[0] == '/' && IsPrivateFolder(runtimeDir))
        return runtimeDir;
    const std::string fallback = fallbackBase + "/velmoor-" + std::to_string(::geteuid());
    // An existing folder is checked as it is: only its owner's own making is trusted.
    ::mkdir(fallback.c_str(), kPrivateFolderMode);
    return IsPrivateFolder(fallback) ? fallback : std::string();
}

std::string PrivateRuntimeFolder()
{
    return PrivateRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), "/tmp");
}

}  // namespace velmoor
