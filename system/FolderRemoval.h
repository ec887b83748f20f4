#pragma once
#include <functional>
#include <string>

namespace velmoor {

// Says, by an entry's name, whether a clearing leaves it in place (at every depth).
using KeepEntry = std::function<bool(const std::string& name)>;

// Removes everything below `folder` but not `folder` itself (which may be a link to the folder to
// empty), except the entries `keep` answers true for and the folders holding them. Symbolic
// links are removed as links: their targets and whatever lies below them are never touched.
// Read-only files go too; a subfolder that forbids listing or removing its entries is made
// accessible to its owner first. Failures of single removals are ignored. Returns false when
// `folder` cannot be opened for listing, else true.
bool RemoveFolderContents(const std::string& folder, const KeepEntry& keep);

}  // namespace velmoor
