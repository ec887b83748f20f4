#pragma once
#include <string>

namespace velmoor {

// A folder only the current user can enter, for the program's lock and channel: `runtimeDir`
// ($XDG_RUNTIME_DIR) when it is an absolute path to such a folder, else "velmoor-<uid>" in
// `fallbackBase`, made when missing. "" when neither is private (someone else made the fallback,
// or it is open to others or a link).
std::string PrivateRuntimeFolder(const char* runtimeDir, const std::string& fallbackBase);
// The same from the environment, with the fallback in /tmp.
std::string PrivateRuntimeFolder();

}  // namespace velmoor
