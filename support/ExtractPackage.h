#pragma once
#include <string>

#include "support/PackageJob.h"

namespace velmoor {

// Unpacks every entry of the zip archive at `archivePath` into `folder`, creating the folder
// level by level when it is missing. An entry that fails (its result stays in `job`) does not
// stop the others. False when there is no archive, the folder cannot be made or the archive
// cannot be opened or counted; true once every entry has been tried.
bool ExtractPackage(const std::string& folder, const std::string& archivePath, PackageJob& job);

}  // namespace velmoor
