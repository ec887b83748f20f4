#pragma once
#include <string>
#include <string_view>

#include "system/Processes.h"

namespace velmoor {

// Process helpers of the cache clearing and the installation. The system gives no call that
// trims the memory of another process, and no privilege to switch on for it, so those parts
// shrink to what the own process can do.

// Returns the own process's free heap memory to the system.
void TrimOwnWorkingSet();

// Lists the running processes; when they cannot be listed, shows "清除失败" in a message box
// captioned with the program title and stops. Only the own process is trimmed. Belongs on a
// worker thread.
void TrimAllWorkingSets();

// Nothing to enable; kept so the launcher's creation reads as designed.
void EnableDebugPrivilege();

// True when a process of the current user runs a program file whose name equals `fileName`
// apart from ASCII letter case. Exact: a name that merely contains `fileName` does not match.
// Other users' processes never count: their copies are not this user's. False for "".
bool IsProcessRunning(const std::string& fileName);

// Whether `process` is one IsProcessRunning counts for `fileName`.
bool IsUsersProcessNamed(const stRunningProcess& process, std::string_view fileName);

}  // namespace velmoor
