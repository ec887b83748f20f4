#include "support/WritePluginPackage.h"

#include "support/CScopedPath.h"
#include "support/Resource.h"
#include "system/linux/CFileDescriptor.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string_view>

namespace velmoor {

bool WritePluginPackage(const std::string& path)
{
    const auto bytes = FindProgramResource(kPluginPackageResourceId, kPluginPackageResourceType);
    if (path.empty() || bytes.empty())
        return false;
    std::string temporaryPath = path + ".XXXXXX";
    CFileDescriptor file(::mkostemp(temporaryPath.data(), O_CLOEXEC));
    if (!file.Valid())
        return false;
    CScopedPath temporary(temporaryPath);
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!file.WriteAll(content) || !file.Close())
        return false;
    if (::rename(temporary.Path().c_str(), path.c_str()) != 0)
        return false;
    temporary.Release();
    return true;
}

}  // namespace velmoor
