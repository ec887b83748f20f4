/*
 * Starts a child with posix_spawnp, with its standard output and error sent to one file and its
 * input read from /dev/null. Wait polls for the child's end, and the destructor kills and reaps a
 * child that is still running. m_reaped stops waitpid from being called twice on the same child.
 */
#include "SpawnedProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace velmoor::test {

// The condition is checked before any sleep, so one that already holds returns at once, even with
// zero seconds. Otherwise it is checked again every 50 ms.
bool WaitUntil(const std::function<bool()>& condition, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

SpawnedProcess::SpawnedProcess(const std::vector<std::string>& argv, const std::filesystem::path& output)
    : m_output(output)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Applied after the open, so standard error shares standard output's file and offset, and the
    // two streams interleave in one file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // posix_spawnp looks `args[0]` up on PATH, which is how a bare name such as python3 is found.
    if (posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

SpawnedProcess::~SpawnedProcess()
{
    if (m_pid <= 0 || m_reaped)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

std::optional<int> SpawnedProcess::Wait(int seconds)
{
    if (m_pid <= 0 || m_reaped)
        return std::nullopt;
    int status = 0;
    if (!WaitUntil([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, seconds))
        return std::nullopt;
    m_reaped = true;
    // For example, a child killed by SIGKILL (signal 9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string SpawnedProcess::Output() const
{
    std::ifstream in(m_output);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace velmoor::test
