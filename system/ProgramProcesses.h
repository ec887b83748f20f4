#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velmoor {

// Processes of program files: starting one on its own, finding and ending those that run a file.

// A process as the system numbers it.
using ProcessId = std::uint32_t;

// Starts the program file `file` with `arguments` (each one word, passed as it is) and `folder`
// as its working folder, in a process that does not belong to this one and lives on when it
// ends. False when the program could not be started.
bool StartDetachedProcess(const std::string& file, const std::vector<std::string>& arguments,
                          const std::string& folder);

// The processes other than this one that run the program file at `programPath` (a full path),
// also when the file was replaced or removed after they started. None for "".
std::vector<ProcessId> FindProcessesOfProgram(const std::string& programPath);

// Asks the process to end as at the end of the user's session, so that it can save its state.
void AskProcessToEnd(ProcessId process);

// Ends the process at once.
void ForceProcessToEnd(ProcessId process);

}  // namespace velmoor
