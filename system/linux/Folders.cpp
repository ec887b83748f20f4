/*
 * An existing path counts only if it is a folder, and its permissions are left as they are.
 * Otherwise any missing parents are created too.
 */
#include "system/Folders.h"

#include <sys/stat.h>

#include <glib.h>

namespace velmoor {

bool CreateFolderTree(const std::string& path, unsigned permissions)
{
    if (path.empty())
        return false;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    return g_mkdir_with_parents(path.c_str(), static_cast<int>(permissions)) == 0;
}

}  // namespace velmoor
