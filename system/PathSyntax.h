#pragma once
#include <cstddef>
#include <string_view>

namespace velmoor {

// How the system writes file paths (support/PathText splits and joins them by it).

// The separator the system writes between a path's parts ('/' on POSIX systems, '\' on Windows).
char PathSeparator();

// True when `c` separates a path's parts: '/' everywhere, and '\' too where the system takes both.
bool IsPathSeparator(char c);

// The length of the root an absolute `path` begins with, its separator included ("/" on POSIX
// systems; "C:\" or "\\server\share\" on Windows); 0 for a relative path, also for one that
// names a drive's current folder ("C:x") or the current drive's root ("\x").
std::size_t PathRootLength(std::string_view path);

// What a program file's name ends in: "" on POSIX systems, ".exe" on Windows.
std::string_view ExecutableSuffix();

}  // namespace velmoor
