#pragma once
#include <string>

namespace velmoor {

// Program and launcher files: what makes a file one the user's system will start.

// Lets everyone run the file at `path` and only its owner change it (0755 on POSIX systems);
// true without a change where being a program does not depend on the file's permissions.
bool MakeExecutable(const std::string& path);

// Copies the file `from` to `to` as an executable, never replacing anything at `to`, not even
// what a concurrent copy put there first: `to` is either absent or whole. False when `to` exists
// or a step fails; no partial copy is left behind.
bool CopyExecutableWithoutReplacing(const std::string& from, const std::string& to);

// Tells the user's file manager that the launcher file at `path` is one the user set up, so that
// it starts without asking; nothing where the desktop keeps no such mark or cannot store it.
void MarkLauncherTrusted(const std::string& path);

}  // namespace velmoor
