#include "system/SelfRemoval.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "system/FileSystem.h"
#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

namespace velmoor {

namespace {

// The helper's command line: this word, the inherited handle of the process to wait for, the file.
constexpr const wchar_t* kHelperWord = L"--remove-after-exit";
constexpr int kHelperArgumentCount = 4;
// The uninstaller ends right after starting the helper; a process still running after this is
// stuck, and its file is left in place.
constexpr DWORD kExitWaitMs = 60000;
constexpr int kHelperDone = 0;
constexpr int kHelperFailed = 1;

void FreeArguments(LPWSTR* arguments)
{
    ::LocalFree(arguments);
}

std::wstring TemporaryFolder()
{
    std::vector<wchar_t> folder(MAX_PATH + 1);
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    return length == 0 || length >= folder.size() ? std::wstring() : std::wstring(folder.data(), length);
}

// A copy of the program in `folder`, to run while the program file itself waits for removal.
std::wstring CopyToFolder(const std::wstring& program, const std::wstring& folder)
{
    const std::wstring copy = folder + L"unists-" + std::to_wstring(::GetCurrentProcessId()) + L".exe";
    return ::CopyFileW(program.c_str(), copy.c_str(), FALSE) ? copy : std::wstring();
}

void RemoveIfEmpty(const std::wstring& folder)
{
    if (!folder.empty())
        ::RemoveDirectoryW(folder.c_str());  // fails, as wanted, while anything lies in it
}

}  // namespace

bool RemoveOwnFileAfterExit()
{
    const std::wstring program = WidePath(GetProgramPath());
    if (program.empty())
        return false;
    const std::wstring temporary = TemporaryFolder();
    const std::wstring helper = temporary.empty() ? std::wstring() : CopyToFolder(program, temporary);
    if (helper.empty())
        return false;
    HANDLE inheritable = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &inheritable, SYNCHRONIZE,
                           TRUE, 0))
        return false;
    const CWinHandle self(inheritable);
    std::wstring commandLine = L"\"" + helper + L"\" " + kHelperWord + L" " +
                               std::to_wstring(reinterpret_cast<UINT_PTR>(inheritable)) + L" \"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    // A process's working folder cannot be removed: the helper's must not be the install folder.
    if (!::CreateProcessW(helper.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, temporary.c_str(),
                          &startup, &started))
        return false;
    const CWinHandle process(started.hProcess);
    const CWinHandle thread(started.hThread);
    return true;
}

bool RunAsRemovalHelper(int& exitCode)
{
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&FreeArguments)> arguments(::CommandLineToArgvW(::GetCommandLineW(), &count),
                                                                     FreeArguments);
    if (!arguments || count != kHelperArgumentCount || std::wstring(arguments.get()[1]) != kHelperWord)
        return false;
    const LPWSTR* words = arguments.get();
    const CWinHandle waited(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(std::wcstoull(words[2], nullptr, 10))));
    ::WaitForSingleObject(waited.Get(), kExitWaitMs);
    const std::wstring program = words[3];
    const bool removed = ::DeleteFileW(program.c_str()) != FALSE;
    const std::wstring folder = WideParent(program);
    RemoveIfEmpty(folder);
    RemoveIfEmpty(WideParent(folder));
    // The helper's own copy lies in the temporary folder, which the system clears.
    exitCode = removed ? kHelperDone : kHelperFailed;
    return true;
}

}  // namespace velmoor
