#include "common/UnprivilegedRun.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velmoor::testing {

#ifdef _WIN32

void ChownTree(const std::filesystem::path&) {}

bool RunUnprivileged(const std::function<bool()>& check) { return check(); }

#else

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

void ChownTree(const std::filesystem::path& root)
{
    if (::geteuid() != 0)
        return;
    ::lchown(root.c_str(), kNobody, kNobody);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        ::lchown(entry.path().c_str(), kNobody, kNobody);
}

bool RunUnprivileged(const std::function<bool()>& check)
{
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#endif

}  // namespace velmoor::testing
