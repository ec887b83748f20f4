#include "support/FolderContents.h"

#include "support/TextUtils.h"
#include "system/FolderRemoval.h"

namespace velmoor {

bool DeleteFolderContents(const std::string& folder, bool deleteAll)
{
    if (deleteAll)
        return RemoveFolderContents(folder, nullptr);
    // A folder's "desktop.ini" holds the look the user gave it: it stays.
    const auto isDesktopIni = [](const std::string& name) { return EqualsIgnoreAsciiCase(name, "desktop.ini"); };
    return RemoveFolderContents(folder, isDesktopIni);
}

}  // namespace velmoor
