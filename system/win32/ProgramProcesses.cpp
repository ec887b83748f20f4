#include "system/ProgramProcesses.h"

#include "system/win32/ProcessList.h"
#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

#include <tlhelp32.h>

#include <vector>

namespace velmoor {

namespace {

constexpr DWORD kLongestPath = 32768;
// The exit code of a process ended from outside.
constexpr UINT kForcedExitCode = 1;

// `word` as one argument of a command line, by the rules CommandLineToArgvW and the C runtime
// split with: quoted when it holds a blank or a quote or is empty, backslashes before a quote
// doubled.
std::wstring QuoteArgument(const std::wstring& word)
{
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return word;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            backslashes = backslashes * 2 + 1;
        quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring ImagePath(DWORD processId)
{
    const CWinHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.Valid())
        return {};
    std::vector<wchar_t> buffer(kLongestPath);
    DWORD size = kLongestPath;
    if (!::QueryFullProcessImageNameW(process.Get(), 0, buffer.data(), &size))
        return {};
    return std::wstring(buffer.data(), size);
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    // Windows' file names match without regard to case.
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

struct stWindowSearch {
    DWORD processId;
};

BOOL CALLBACK AskWindowToEnd(HWND window, LPARAM context)
{
    const auto* search = reinterpret_cast<const stWindowSearch*>(context);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // What Windows tells a program whose session ends so that an installer can replace it.
    if (owner == search->processId)
        ::PostMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
    return TRUE;
}

}  // namespace

bool StartDetachedProcess(const std::string& file, const std::vector<std::string>& arguments,
                          const std::string& folder)
{
    const std::wstring program = WidePath(file);
    std::wstring commandLine = QuoteArgument(program);
    for (const std::string& argument : arguments)
        commandLine += L" " + QuoteArgument(WideText(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const std::wstring workingFolder = WidePath(folder);
    // A process of its own group, out of this one's job where the job allows it, so that it
    // lives on when this one ends.
    const DWORD flags = CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT;
    for (const DWORD extra : {static_cast<DWORD>(CREATE_BREAKAWAY_FROM_JOB), static_cast<DWORD>(0)}) {
        if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags | extra, nullptr,
                             workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &started)) {
            const CWinHandle process(started.hProcess);
            const CWinHandle thread(started.hThread);
            return true;
        }
    }
    return false;
}

std::vector<ProcessId> FindProcessesOfProgram(const std::string& programPath)
{
    std::vector<ProcessId> processes;
    if (programPath.empty())
        return processes;
    const std::wstring wanted = WidePath(programPath);
    const DWORD self = ::GetCurrentProcessId();
    ForEachProcess([&](const PROCESSENTRY32W& entry) {
        if (entry.th32ProcessID != self && entry.th32ProcessID != 0 && SamePath(ImagePath(entry.th32ProcessID), wanted))
            processes.push_back(entry.th32ProcessID);
    });
    return processes;
}

void AskProcessToEnd(ProcessId process)
{
    stWindowSearch search{process};
    ::EnumWindows(AskWindowToEnd, reinterpret_cast<LPARAM>(&search));
}

void ForceProcessToEnd(ProcessId process)
{
    const CWinHandle handle(::OpenProcess(PROCESS_TERMINATE, FALSE, process));
    if (handle.Valid())
        ::TerminateProcess(handle.Get(), kForcedExitCode);
}

}  // namespace velmoor
