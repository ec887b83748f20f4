// Stands in for the Windows system services (system/win32) the web host's cache clearing links,
// until they join this branch; the conformance cases never clear a cache. Delete this file then.
#include "system/FileSystem.h"
#include "system/FolderRemoval.h"
#include "system/Processes.h"

namespace velmoor {

std::string GetProgramPath()
{
    return {};
}

bool RemoveFolderContents(const std::string&, const KeepEntry&)
{
    return false;
}

bool ListRunningProcesses(std::vector<stRunningProcess>&)
{
    return false;
}

void ReleaseFreeHeapMemory()
{
}

}  // namespace velmoor
