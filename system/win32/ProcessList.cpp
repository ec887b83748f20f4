#include "system/win32/ProcessList.h"

#include "system/win32/WinHandles.h"

#include <tlhelp32.h>

namespace velmoor {

bool ForEachProcess(const std::function<void(const PROCESSENTRY32W& process)>& visit)
{
    const CWinHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid())
        return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    if (!::Process32FirstW(snapshot.Get(), &entry))
        return false;
    do {
        visit(entry);
    } while (::Process32NextW(snapshot.Get(), &entry));
    return true;
}

}  // namespace velmoor
