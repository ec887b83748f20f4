#pragma once
#include <string>
#include <vector>

namespace velmoor {

// The machine's running processes and the own process's memory.

// One running process as the system names it.
struct stRunningProcess {
    std::string fileName;      // base name of the program file it runs; "" when the system cannot tell
    bool currentUser = false;  // run by the user this program runs as (false when that cannot be read)
};

// The running processes; false, leaving `processes` empty, when they cannot be listed.
bool ListRunningProcesses(std::vector<stRunningProcess>& processes);

// Returns the own process's free heap memory to the system.
void ReleaseFreeHeapMemory();

}  // namespace velmoor
