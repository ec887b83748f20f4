#include "system/ExecutableFiles.h"

#include "system/CTerminationDeferral.h"
#include "system/FileSystem.h"
#include "system/linux/CFileDescriptor.h"
#include "system/linux/CScopedPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gio/gio.h>

#include <array>
#include <cerrno>
#include <memory>

namespace velmoor {

namespace {

// Everyone may run the program, only its owner change it.
constexpr mode_t kExecutablePermissions = 0755;
constexpr std::size_t kCopyBufferSize = 65536;

bool CopyContents(int from, int to)
{
    std::array<char, kCopyBufferSize> buffer;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!CFileDescriptor::WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return false;
    }
}

std::string TemporaryBeside(const std::string& path)
{
    return path + ".part" + std::to_string(::getpid());
}

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

}  // namespace

bool MakeExecutable(const std::string& path)
{
    return !path.empty() && ::chmod(path.c_str(), kExecutablePermissions) == 0;
}

bool CopyExecutableWithoutReplacing(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty() || PathExists(to))
        return false;
    const CTerminationDeferral finishFirst;  // no partial copy is left behind
    CFileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.Valid())
        return false;
    const std::string temporary = TemporaryBeside(to);
    ::unlink(temporary.c_str());
    CFileDescriptor copy(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kExecutablePermissions));
    if (!copy.Valid())
        return false;
    const CScopedPath removeTemporary(temporary);
    if (!CopyContents(source.Get(), copy.Get()) || ::fchmod(copy.Get(), kExecutablePermissions) != 0
        || ::fsync(copy.Get()) != 0 || !copy.Close())
        return false;
    // link() fails when `to` exists, so an installed copy is never replaced, not even by a
    // second installer racing this one.
    return ::link(temporary.c_str(), to.c_str()) == 0;
}

// GNOME's file manager starts a desktop launcher only once it is marked trusted; elsewhere the
// attribute is unknown and the call fails harmlessly.
void MarkLauncherTrusted(const std::string& path)
{
    const std::unique_ptr<GFile, ObjectUnref> file(g_file_new_for_path(path.c_str()));
    GError* error = nullptr;
    if (!g_file_set_attribute_string(file.get(), "metadata::trusted", "true", G_FILE_QUERY_INFO_NONE,
                                     nullptr, &error))
        g_clear_error(&error);
}

}  // namespace velmoor
