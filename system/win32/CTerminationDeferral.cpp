#include "system/CTerminationDeferral.h"

#include <windows.h>

#include <atomic>

namespace velmoor {

namespace {

std::atomic<int> g_writers{0};
std::atomic<bool> g_requested{false};

// Ends the process as at once as _exit does on POSIX systems: no clean-up that could wait.
[[noreturn]] void EndNow()
{
    ::TerminateProcess(::GetCurrentProcess(), 0);
    ::ExitProcess(0);
}

// Console control events (Ctrl+C, Ctrl+Break, the console closed, log-off, shutdown) come on a
// thread of their own. While a file is being written the handler waits: the last deferral to go
// ends the process, and Windows never ends it under the handler first.
BOOL WINAPI OnControlEvent(DWORD)
{
    // The request is marked before the writers are looked at, and a deferral's end lowers the
    // count before it looks at the request: whichever thread comes second ends the process.
    g_requested.store(true);
    if (g_writers.load() == 0)
        EndNow();
    ::Sleep(INFINITE);
    return TRUE;
}

}  // namespace

CTerminationDeferral::CTerminationDeferral()
{
    g_writers.fetch_add(1);
}

CTerminationDeferral::~CTerminationDeferral()
{
    if (g_writers.fetch_sub(1) == 1 && g_requested.load())
        EndNow();
}

void CTerminationDeferral::EndProcessOnTermination()
{
    ::SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

}  // namespace velmoor
