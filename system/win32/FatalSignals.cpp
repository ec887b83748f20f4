#include "system/FatalSignals.h"

#include <windows.h>

#include <csignal>

namespace velmoor {

namespace {

constexpr UINT kCrashExitCode = 5;

[[noreturn]] void ReportAndEnd()
{
    // Only the plainest calls here: the process is in an unknown state.
    const char code[] = "5";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), code, 1, &written, nullptr);
    ::TerminateProcess(::GetCurrentProcess(), kCrashExitCode);
    ::ExitProcess(kCrashExitCode);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS*)
{
    ReportAndEnd();
}

// abort() and the runtime's own fatal errors arrive as SIGABRT, not as an exception.
void OnAbort(int)
{
    ReportAndEnd();
}

}  // namespace

void InstallFatalSignalHandlers()
{
    // No system error box either: the fault ends the process silently for the user.
    ::SetErrorMode(::GetErrorMode() | SEM_NOGPFAULTERRORBOX);
    ::SetUnhandledExceptionFilter(OnUnhandledException);
    std::signal(SIGABRT, OnAbort);
}

}  // namespace velmoor
