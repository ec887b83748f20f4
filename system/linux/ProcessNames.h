#pragma once
#include <optional>
#include <string>
#include <vector>

namespace velmoor {

// How the Linux process list reads /proc.

// The names one process is known by, as /proc shows them.
struct ProcessNames {
    std::optional<std::string> exeName;  // base name of the exe link; unset when unreadable
    std::string comm;                    // the kernel's name, cut to 15 bytes
    std::string argv0Name;               // base name of the first command-line word
    std::optional<unsigned> owner;       // real user id; unset when unreadable
};

// Reads the names of the process whose /proc entry is `procEntry` ("/proc/1234").
ProcessNames ReadProcessNames(const std::string& procEntry);

// The program file's base name: the exe link's when it can be read. Otherwise comm when shorter
// than 15 bytes, being then the whole name; a 15-byte comm may be a cut name and gives the first
// command-line word's base name only when that begins with it (ignoring ASCII letter case).
// "" when the names do not tell.
std::string ProcessFileName(const ProcessNames& names);

// The process ids below `procRoot` ("/proc"). False when the folder cannot be read or lists no
// process at all (no /proc mounted).
bool ListProcessIds(const std::string& procRoot, std::vector<int>& pids);

}  // namespace velmoor
