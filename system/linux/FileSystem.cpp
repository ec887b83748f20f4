/*
 * Reads symbolic links, the program's own path through /proc/self/exe, and whether a path exists,
 * with "" or false for any failure.
 */
#include "system/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace velmoor {

namespace {

constexpr std::size_t kFirstLinkBuffer = 256;
// A link target longer than this is no path the program could use.
constexpr std::size_t kLongestLink = 1u << 20;

}  // namespace

std::string ReadSymbolicLink(const std::string& link)
{
    std::vector<char> buffer(kFirstLinkBuffer);
    for (;;) {
        // readlink neither adds a terminator nor reports cutting a target short. A result that
        // fills the buffer is therefore retried at double size: 256, 512, up to 1 MiB.
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        if (buffer.size() >= kLongestLink)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetProgramPath()
{
    return ReadSymbolicLink("/proc/self/exe");
}

bool PathExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace velmoor
