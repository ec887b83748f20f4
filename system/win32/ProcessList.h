#pragma once
#include <windows.h>

#include <tlhelp32.h>

#include <functional>
#include <vector>

namespace velmoor {

// Calls `visit` with each running process of a snapshot of the system's process list; false
// when the list cannot be taken.
bool ForEachProcess(const std::function<void(const PROCESSENTRY32W& process)>& visit);

// The user a process runs as: a copy of its token's user SID; empty when it cannot be read.
std::vector<unsigned char> ProcessUser(HANDLE process);

}  // namespace velmoor
