#include "system/FatalSignals.h"

#include <csignal>
#include <initializer_list>

#include <unistd.h>

namespace velmoor {

namespace {

constexpr int kCrashExitCode = 5;

void OnFatalSignal(int)
{
    // Only async-signal-safe calls here: the process is in an unknown state.
    const char code[] = "5";
    ssize_t written = write(STDOUT_FILENO, code, 1);
    (void)written;
    _exit(kCrashExitCode);
}

}  // namespace

void InstallFatalSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(sig, &action, nullptr);
}

}  // namespace velmoor
