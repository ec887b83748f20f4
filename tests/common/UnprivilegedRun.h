#pragma once
// Permission faults only show for an ordinary user: root may write into read-only folders. When
// the tests run as root, the check runs in a child process that has dropped to "nobody"; the
// files it works on must then belong to that user (ChownTree). Windows has no such user: the
// check runs in the test's own process there.
#include <filesystem>
#include <functional>

namespace velmoor::testing {

// Gives the tree to the unprivileged user when the tests run as root.
void ChownTree(const std::filesystem::path& root);

// Runs `check` without root's rights and returns its result.
bool RunUnprivileged(const std::function<bool()>& check);

}  // namespace velmoor::testing
