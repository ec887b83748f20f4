/*
 * Walks a snapshot of the process list and reads the user a process runs as, copied out as raw SID
 * bytes so that callers can compare owners by plain equality.
 */
#include "system/win32/ProcessList.h"

#include "system/win32/WinHandles.h"

#include <tlhelp32.h>

namespace velmoor {

std::vector<unsigned char> ProcessUser(HANDLE process)
{
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &rawToken))
        return {};
    const CWinHandle token(rawToken);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size))
        return {};
    // The SID lies inside `buffer`, which is freed on return. It is copied out using the byte
    // count from GetLengthSid.
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
    const DWORD length = ::GetLengthSid(sid);
    const auto* bytes = static_cast<const unsigned char*>(sid);
    return std::vector<unsigned char>(bytes, bytes + length);
}


bool ForEachProcess(const std::function<void(const PROCESSENTRY32W& process)>& visit)
{
    const CWinHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid())
        return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    // When the snapshot has no first entry, `visit` is never called.
    if (!::Process32FirstW(snapshot.Get(), &entry))
        return false;
    do {
        visit(entry);
    } while (::Process32NextW(snapshot.Get(), &entry));
    return true;
}

}  // namespace velmoor
