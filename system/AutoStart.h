#pragma once
#include <string>
#include <string_view>

namespace velmoor {

// The user's login start: an entry the session reads at login to start a program. The entry's
// content is the caller's, in the system's format (AutoStartForm).

// What an entry holds: a freedesktop autostart entry (Linux), or the command line the session
// runs (Windows' Run value).
enum class AutoStartForm { DesktopEntry, CommandLine };
AutoStartForm SystemAutoStartForm();

// Where the current user's entry named `name` lies (on Linux the file "<name>.desktop" in the
// autostart folder of the user's config folder, on Windows the value `name` of the user's Run
// key); "" when that cannot be determined.
std::string AutoStartEntryLocation(const std::string& name);

// True when the entry at `location` is there, is an entry the session reads, and the user's
// startup settings have not switched it off.
bool IsAutoStartEntryEnabled(const std::string& location);

// Puts `content` as the entry at `location`, replacing an earlier one in one step, and makes
// the place that holds the entries when it is missing. False, with the earlier entry intact,
// when that fails.
bool WriteAutoStartEntry(const std::string& location, std::string_view content);

// Removes the entry at `location`; true when none is left, also when there was none.
bool RemoveAutoStartEntry(const std::string& location);

}  // namespace velmoor
