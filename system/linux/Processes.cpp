/*
 * Lists the processes under /proc with each one's program file name and whether the current real
 * user owns it. ListProcessIds takes the folder's numeric entries, ReadProcessNames gathers one
 * entry's exe link, comm, first command-line word and real user id, and ProcessFileName picks a
 * name from these, the exe link's first. ListRunningProcesses joins the three for /proc, one
 * result per listed id.
 */
#include "system/Processes.h"

#include "system/FileSystem.h"
#include "system/linux/ProcessNames.h"

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

namespace velmoor {

namespace {

// Linux keeps this many bytes of a program's name in comm (TASK_COMM_LEN less the zero).
constexpr std::size_t kCommLength = 15;
// Beyond any process id the kernel hands out (its limit is 2^22).
constexpr int kLargestPid = 100000000;
constexpr int kDecimalBase = 10;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::optional<int> ParsePid(const char* name)
{
    int pid = 0;
    if (*name == '\0')
        return std::nullopt;
    for (const char* c = name; *c != '\0'; ++c) {
        // The bound is checked before multiplying, so pid * 10 + 9 is at most 1000000009 and stays
        // within int.
        if (*c < '0' || *c > '9' || pid > kLargestPid)
            return std::nullopt;
        pid = pid * kDecimalBase + (*c - '0');
    }
    // "0" or "00" parses to 0 and is refused; "." and ".." fail at their first character.
    return pid > 0 ? std::optional<int>(pid) : std::nullopt;
}

std::string ReadSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    // Reading stops at the first zero byte, so cmdline gives only its first word while comm keeps
    // its newline; an unreadable file gives "".
    std::getline(in, text, '\0');
    return text;
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

// The exe link's base name; a program file deleted while running shows " (deleted)" after it.
std::optional<std::string> ExeName(const std::string& procEntry)
{
    std::string target = ReadSymbolicLink(procEntry + "/exe");
    if (target.empty())
        return std::nullopt;
    constexpr std::string_view deleted = " (deleted)";
    // The suffix is cut only when PathExists reports nothing at the full target, so a real file
    // whose name ends in " (deleted)" keeps it.
    if (target.size() > deleted.size() && target.ends_with(deleted) && !PathExists(target))
        target.resize(target.size() - deleted.size());
    return BaseName(target);
}

// The real user id from the "Uid:" line of the process's status ("Uid:\treal\teffective...").
std::optional<unsigned> RealUserId(const std::string& procEntry)
{
    constexpr std::string_view kUidLine = "Uid:";
    std::ifstream status(procEntry + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with(kUidLine))
            continue;
        // The first number after "Uid:" is the real id; >> skips the tab before it.
        std::istringstream fields(line.substr(kUidLine.size()));
        unsigned uid = 0;
        if (fields >> uid)
            return uid;
        // A Uid line without a number ends the search.
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

ProcessNames ReadProcessNames(const std::string& procEntry)
{
    ProcessNames names;
    names.owner = RealUserId(procEntry);
    names.exeName = ExeName(procEntry);
    names.comm = ReadSmallFile(procEntry + "/comm");
    if (!names.comm.empty() && names.comm.back() == '\n')
        names.comm.pop_back();
    names.argv0Name = BaseName(ReadSmallFile(procEntry + "/cmdline"));
    return names;
}

std::string ProcessFileName(const ProcessNames& names)
{
    if (names.exeName)
        return *names.exeName;
    if (names.comm.size() < kCommLength)
        return names.comm;
    const std::string_view argv0 = names.argv0Name;
    // Example: comm "very-long-progr" (15 bytes) and argv0 "Very-Long-Program" match on their
    // first 15 bytes, giving "Very-Long-Program"; an argv0 shorter than comm never matches, since
    // the sizes differ.
    return EqualsIgnoringAsciiCase(names.comm, argv0.substr(0, names.comm.size())) ? names.argv0Name : std::string();
}

bool ListProcessIds(const std::string& procRoot, std::vector<int>& pids)
{
    pids.clear();
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(procRoot.c_str()));
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (const auto pid = ParsePid(entry->d_name))
            pids.push_back(*pid);
    }
    // A readable folder with no numeric entry also gives false.
    return !pids.empty();
}

bool ListRunningProcesses(std::vector<stRunningProcess>& processes)
{
    processes.clear();
    std::vector<int> pids;
    if (!ListProcessIds("/proc", pids))
        return false;
    const unsigned user = ::getuid();
    for (const int pid : pids) {
        const ProcessNames names = ReadProcessNames("/proc/" + std::to_string(pid));
        // An unreadable owner compares unequal to the user, so it counts as not the user's.
        processes.push_back({ProcessFileName(names), names.owner == user});
    }
    return true;
}

void ReleaseFreeHeapMemory()
{
    ::malloc_trim(0);
}

}  // namespace velmoor
