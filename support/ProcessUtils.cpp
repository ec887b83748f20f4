/*
 * Process helpers built on ListRunningProcesses and ReleaseFreeHeapMemory. IsProcessRunning checks
 * each listed process with IsUsersProcessNamed. Trimming reaches only the own heap.
 */
#include "support/ProcessUtils.h"

#include "platform/MessageBox.h"
#include "support/FileUtils.h"
#include "support/TextUtils.h"

#include <algorithm>
#include <vector>

namespace velmoor {

void TrimOwnWorkingSet()
{
    ReleaseFreeHeapMemory();
}

void TrimAllWorkingSets()
{
    std::vector<stRunningProcess> processes;
    if (!ListRunningProcesses(processes)) {
        ShowMessageBox("清除失败", GetProgramTitle(), MB_OK);
        return;
    }
    TrimOwnWorkingSet();
}

void EnableDebugPrivilege() {}

bool IsUsersProcessNamed(const stRunningProcess& process, std::string_view fileName)
{
    return process.currentUser && !fileName.empty() && EqualsIgnoreAsciiCase(process.fileName, fileName);
}

bool IsProcessRunning(const std::string& fileName)
{
    std::vector<stRunningProcess> processes;
    // An empty name and a list that cannot be read both answer false, so a caller cannot tell the
    // two apart.
    if (fileName.empty() || !ListRunningProcesses(processes))
        return false;
    return std::any_of(processes.begin(), processes.end(),
                       [&](const stRunningProcess& process) { return IsUsersProcessNamed(process, fileName); });
}

}  // namespace velmoor
