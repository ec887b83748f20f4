/*
 * Reads whole files and writes files through a temporary file in the target's folder that is
 * renamed over the target, so readers see the old or the new contents, never a mix.
 * WriteFileAtomically follows a symbolic link, keeps the old permission bits, and syncs both the
 * data and the folder. ReplaceWithNewFile renames straight over `path` without syncing. Both run
 * under a CTerminationDeferral, so a termination signal waits until the temporary has been renamed
 * or removed by CScopedPath.
 */
#include "system/FileContents.h"

#include "system/CTerminationDeferral.h"
#include "system/linux/CFileDescriptor.h"
#include "system/linux/CScopedPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace velmoor {

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a/b" gives "/a", "/x" gives "/", and "x" gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the bytes really go: the target of a symbolic link, else `path` itself.
std::string ResolveTarget(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    // A link whose chain cannot be resolved gives `path` back, so the rename then replaces the
    // link itself.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

// Creates a new temporary file next to `target`; its name is hidden and unique to this call.
int CreateTemporary(const std::string& target, std::string& tempPath)
{
    static std::atomic<unsigned> counter{0};
    // For "/d/f.cfg" in process 42 the names run "/d/.f.cfg.tmp-42-0", "-1" and so on. The pid
    // separates processes and the atomic counter separates threads.
    const std::string prefix = FolderOf(target) + "/." + NameOf(target) + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = prefix + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name that is already taken leads to another try. Any other error returns -1 at
        // once.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the rename itself durable; a failure here no longer endangers the file's contents.
void SyncFolder(const std::string& folder)
{
    const CFileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid())
        ::fsync(dir.Get());
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string& content)
{
    content.clear();
    const CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid())
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return ReadResult::Unreadable;
    // The size is only a hint; the loop reads until end of file, however long that is.
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            content.clear();
            return ReadResult::Unreadable;
        }
        if (count == 0)
            return ReadResult::Ok;
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view content)
{
    if (path.empty())
        return false;
    const CTerminationDeferral finishFirst;  // no temporary file is left behind
    const std::string target = ResolveTarget(path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // An existing folder or device at the target is never replaced.
    if (replacing && !S_ISREG(old.st_mode))
        return false;
    std::string tempPath;
    CFileDescriptor file(CreateTemporary(target, tempPath));
    if (!file.Valid())
        return false;
    CScopedPath temporary(tempPath);
    // A new file keeps the 0666 given at creation, less the umask. A replaced one copies the old
    // mode, including setuid and sticky bits.
    if (replacing && ::fchmod(file.Get(), old.st_mode & 07777) != 0)
        return false;
    // The data is synced before the rename, so the new name never points at contents not yet on
    // disk.
    if (!file.WriteAll(content) || ::fsync(file.Get()) != 0 || !file.Close())
        return false;
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0)
        return false;
    // Without this release, the scoped path would unlink the name that now is the target.
    temporary.Release();
    SyncFolder(FolderOf(target));
    return true;
}

bool ReplaceWithNewFile(const std::string& path, std::string_view content)
{
    if (path.empty())
        return false;
    const CTerminationDeferral finishFirst;  // no temporary file is left behind
    std::string tempPath;
    CFileDescriptor file(CreateTemporary(path, tempPath));
    if (!file.Valid())
        return false;
    CScopedPath temporary(tempPath);
    // Unlike WriteFileAtomically, this does not sync, keep permissions or follow links.
    if (!file.WriteAll(content) || !file.Close())
        return false;
    if (::rename(temporary.Path().c_str(), path.c_str()) != 0)
        return false;
    temporary.Release();
    return true;
}

}  // namespace velmoor
