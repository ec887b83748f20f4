#include "ui/launcher/CMainWnd.h"

#include "support/ExtractPackage.h"
#include "support/FileUtils.h"
#include "support/WritePluginPackage.h"
#include "system/FileEntries.h"
#include "system/SharedLibrary.h"

namespace velmoor {

// Unpacks the customer-service plug-in beside the program while its main library is missing.
// A plug-in once unpacked is never refreshed from the package. Failures stay silent: the
// plug-in is then simply unavailable.
void CMainWnd::UnpackPlugin()
{
    if (ModuleFolder.empty() || PathExists(ModuleFolder + SharedLibraryFileName(kPluginMainLibrary)))
        return;
    const std::string package = ModuleFolder + kPluginPackageFileName;
    WritePluginPackage(package);
    PackageJob job;
    ExtractPackage(ModuleFolder, package, job);
    RemoveFileOrLink(package);
}

}  // namespace velmoor
