/*
 * Asks the file system about one path: what kind of entry it is, making a folder, and the current
 * working folder.
 */
#include "system/PathSteps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace velmoor {

PathKind KindOfPath(const std::string& path, LinkHandling links)
{
    struct stat info {};
    const int found = links == LinkHandling::Follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    // Any stat failure, denied access included, reads as Missing.
    if (found != 0)
        return PathKind::Missing;
    if (S_ISREG(info.st_mode))
        return PathKind::File;
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

FolderCreation CreateFolder(const std::string& path, unsigned permissions)
{
    if (::mkdir(path.c_str(), static_cast<mode_t>(permissions)) == 0)
        return FolderCreation::Created;
    // EEXIST comes for any existing entry, a file included, not only a folder.
    return errno == EEXIST ? FolderCreation::AlreadyThere : FolderCreation::Failed;
}

std::string CurrentFolder()
{
    // getcwd allocates the buffer itself; "" when it fails.
    const std::unique_ptr<char, decltype(&::free)> folder(::getcwd(nullptr, 0), &::free);
    return folder ? std::string(folder.get()) : std::string();
}

}  // namespace velmoor
