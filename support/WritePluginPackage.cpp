#include "support/WritePluginPackage.h"

#include <string_view>

#include "system/ProgramResources.h"
#include "system/FileContents.h"

namespace velmoor {

bool WritePluginPackage(const std::string& path)
{
    const auto bytes = FindProgramResource(kPluginPackageResourceId, kPluginPackageResourceType);
    if (path.empty() || bytes.empty())
        return false;
    // Written aside and renamed into place: the unpacking never meets half a package, and a
    // link left at the package's name is replaced, not followed.
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ReplaceWithNewFile(path, content);
}

}  // namespace velmoor
