#include "system/ProgramProcesses.h"

#include "system/FileSystem.h"
#include "system/linux/CFileDescriptor.h"
#include "system/linux/ProcessNames.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace velmoor {

namespace {

// The exit code of a start that failed before the program ran, as shells use it.
constexpr int kCannotStart = 127;

// Sends `signal` to one process only: ids that kill() reads as a group or as every process
// (0 and what turns negative) are refused.
void SendSignal(ProcessId process, int signal)
{
    const auto pid = static_cast<pid_t>(process);
    if (pid > 0 && static_cast<ProcessId>(pid) == process)
        ::kill(pid, signal);
}

// Waits for the child `child` and reads the start pipe: it closes on a successful exec and
// carries one byte when the start failed.
bool ReportsStarted(pid_t child, const CFileDescriptor& readEnd)
{
    int childStatus = 0;
    while (::waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    char failed = 0;
    ssize_t got;
    while ((got = ::read(readEnd.Get(), &failed, 1)) < 0 && errno == EINTR) {
    }
    return got == 0;
}

}  // namespace

bool StartDetachedProcess(const std::string& file, const std::vector<std::string>& arguments,
                          const std::string& folder)
{
    std::vector<std::string> words = arguments;
    words.insert(words.begin(), file);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0)
        return false;
    CFileDescriptor readEnd(status[0]);
    CFileDescriptor writeEnd(status[1]);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Only async-signal-safe calls from here on. The middle process ends at once, so the
        // program is adopted by init and outlives the starter without becoming a zombie.
        const char failed = 1;
        ::setsid();
        const pid_t program = ::fork();
        if (program > 0)
            ::_exit(0);
        if (program == 0 && ::chdir(folder.c_str()) == 0)
            ::execv(file.c_str(), argv.data());
        (void)!::write(status[1], &failed, 1);
        ::_exit(kCannotStart);
    }
    writeEnd.Close();
    return ReportsStarted(child, readEnd);
}

std::vector<ProcessId> FindProcessesOfProgram(const std::string& programPath)
{
    std::vector<ProcessId> processes;
    std::vector<int> pids;
    if (programPath.empty() || !ListProcessIds("/proc", pids))
        return processes;
    const pid_t self = ::getpid();
    for (const int pid : pids) {
        if (pid == self)
            continue;
        const std::string exe = ReadSymbolicLink("/proc/" + std::to_string(pid) + "/exe");
        // A program file replaced or removed while running shows " (deleted)" after its path.
        if (exe == programPath || exe == programPath + " (deleted)")
            processes.push_back(static_cast<ProcessId>(pid));
    }
    return processes;
}

void AskProcessToEnd(ProcessId process)
{
    SendSignal(process, SIGTERM);
}

void ForceProcessToEnd(ProcessId process)
{
    SendSignal(process, SIGKILL);
}

}  // namespace velmoor
