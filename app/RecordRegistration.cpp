/*
 * Marks the registration: "reg" under "account" in the user data folder's "data.dat" set to "1";
 * false without that folder.
 */
#include "app/RecordRegistration.h"

#include "app/CIniFile.h"
#include "system/UserFolders.h"

namespace velmoor {

bool RecordRegistration()
{
    const std::string folder = GetUserDataFolder();
    if (folder.empty())
        return false;
    return CIniFile::WriteString(folder + "data.dat", "account", "reg", "1");
}

}  // namespace velmoor
