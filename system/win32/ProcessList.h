#pragma once
#include <windows.h>

#include <tlhelp32.h>

#include <functional>

namespace velmoor {

// Calls `visit` with each running process of a snapshot of the system's process list; false
// when the list cannot be taken.
bool ForEachProcess(const std::function<void(const PROCESSENTRY32W& process)>& visit);

}  // namespace velmoor
