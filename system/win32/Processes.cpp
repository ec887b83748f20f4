/*
 * Lists running processes by executable name, each flagged if it runs as the same user as this
 * process by comparing SID bytes from ProcessUser. ReleaseFreeHeapMemory asks the C runtime heap
 * and the process heap to give back free memory.
 */
#include "system/Processes.h"

#include "system/win32/ProcessList.h"
#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

#include <malloc.h>
#include <tlhelp32.h>

#include <vector>

namespace velmoor {

namespace {

std::vector<unsigned char> UserOf(DWORD processId)
{
    const CWinHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    // A process that cannot be opened gets an empty user and so never matches.
    return process.Valid() ? ProcessUser(process.Get()) : std::vector<unsigned char>();
}

}  // namespace

bool ListRunningProcesses(std::vector<stRunningProcess>& processes)
{
    processes.clear();
    const std::vector<unsigned char> self = ProcessUser(::GetCurrentProcess());
    const bool listed = ForEachProcess([&](const PROCESSENTRY32W& entry) {
        const std::vector<unsigned char> user = UserOf(entry.th32ProcessID);
        // When this process's own user cannot be read, no process is flagged, so two unreadable
        // users never count as the same.
        processes.push_back({Utf8Text(entry.szExeFile), !self.empty() && user == self});
    });
    if (!listed)
        processes.clear();
    return listed;
}

void ReleaseFreeHeapMemory()
{
    ::_heapmin();
    ::HeapCompact(::GetProcessHeap(), 0);
}

}  // namespace velmoor
