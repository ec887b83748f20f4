#include "support/ProcessUtils.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace velmoor {
namespace {

namespace fs = std::filesystem;

// A copy of sleep under a chosen file name, running for the test's duration, as this user or
// (when the test runs as root) as another one.
class RenamedSleep {
public:
    explicit RenamedSleep(const std::string& fileName, std::optional<uid_t> runAs = std::nullopt)
    {
        char* made = g_dir_make_tmp("velmoor-proc-XXXXXX", nullptr);
        folder_ = made ? made : "";
        g_free(made);
        const fs::path program = folder_ / fileName;
        fs::copy_file("/bin/sleep", program);
        std::string path = program.string();
        std::string seconds = "60";
        char* argv[] = {path.data(), seconds.data(), nullptr};
        if (runAs) {
            fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
            pid_ = SpawnAs(*runAs, argv);
        } else if (::posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
            // posix_spawn returns once the child runs the new program, so /proc shows it at once.
            pid_ = -1;
        }
    }
    ~RenamedSleep()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    RenamedSleep(const RenamedSleep&) = delete;
    RenamedSleep& operator=(const RenamedSleep&) = delete;
    bool Running() const { return pid_ > 0; }
    // The program file name the process runs, as this user can read it.
    std::optional<std::string> ExeName() const
    {
        std::error_code error;
        const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", error);
        return error ? std::nullopt : std::optional<std::string>(exe.filename().string());
    }
    void RemoveProgramFile() const { fs::remove_all(folder_); }

private:
    // Returns once the child runs the program: the pipe closes on its successful exec.
    static pid_t SpawnAs(uid_t user, char* const argv[])
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(user) == 0 && ::setuid(user) == 0)
                ::execv(argv[0], argv);
            ::_exit(127);
        }
        ::close(ready[1]);
        char ignored;
        while (::read(ready[0], &ignored, 1) > 0) {
        }
        ::close(ready[0]);
        return child;
    }

    fs::path folder_;
    pid_t pid_ = -1;
};

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(IsProcessRunning, MatchesTheWholeFileNameIgnoringCase)
{
    // Longer than the 15 bytes the kernel keeps as a process name, and unique to this run.
    const std::string name = "VelmoorProbe" + std::to_string(::getpid()) + "Sleeper.exe";
    const RenamedSleep sleeper(name);
    ASSERT_TRUE(sleeper.Running());
    const struct {
        std::string asked;
        bool expected;
    } cases[] = {
        {name, true},
        {Upper(name), true},
        {"", false},
        {name + "x", false},
        {name.substr(0, name.size() - 1), false},
        {name.substr(1), false},
        {name.substr(0, 15), false},  // what the kernel keeps as the process name
        {"/bin/" + name, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsProcessRunning(c.asked), c.expected) << '"' << c.asked << '"';
}

// An installed copy replaced or removed while it runs still runs under its name.
TEST(IsProcessRunning, FindsAProgramWhoseFileWasDeleted)
{
    const std::string name = "VelmoorGone" + std::to_string(::getpid()) + ".exe";
    const RenamedSleep sleeper(name);
    ASSERT_TRUE(sleeper.Running());
    sleeper.RemoveProgramFile();
    EXPECT_TRUE(IsProcessRunning(name));
    EXPECT_FALSE(IsProcessRunning(name + " (deleted)"));
}

// On a shared machine another user's copy of the program is no reason for this user's not to
// start, whatever the names /proc lets this user read of it.
TEST(IsProcessRunning, CountsOnlyTheCurrentUsersProcesses)
{
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a program as another user";
    const std::string name = "VelmoorOther" + std::to_string(::getpid()) + ".exe";
    const RenamedSleep other(name, kNobody);
    ASSERT_TRUE(other.Running());
    ASSERT_EQ(other.ExeName(), name) << "the other user's copy runs";
    EXPECT_FALSE(IsProcessRunning(name));
    const RenamedSleep own(name);
    ASSERT_TRUE(own.Running());
    EXPECT_TRUE(IsProcessRunning(name));
}

TEST(IsUsersProcessNamed, NeedsTheUsersOwnProcessOfThatName)
{
    const struct {
        const char* what;
        stRunningProcess process;
        std::string fileName;
        bool expected;
    } cases[] = {
        {"own process", {"vuvedaredod.exe", true}, "vuvedaredod.exe", true},
        {"own process, other letter case", {"Vuvedaredod.EXE", true}, "vuvedaredod.exe", true},
        {"another user's process", {"vuvedaredod.exe", false}, "vuvedaredod.exe", false},
        {"a name containing it", {"myvuvedaredod.exe", true}, "vuvedaredod.exe", false},
        {"a name it contains", {"vuvedaredod", true}, "vuvedaredod.exe", false},
        {"a process the system cannot name", {"", true}, "vuvedaredod.exe", false},
        {"no name asked", {"", true}, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUsersProcessNamed(c.process, c.fileName), c.expected) << c.what;
}

}  // namespace
}  // namespace velmoor
