/*
 * Unpacks a whole zip archive into a folder through the package reading layer. It checks that the
 * archive path names a file, makes the folder tree, opens the archive, sets its base folder, reads
 * the entry count and extracts entries in index order. The job carries the handle and the latest
 * result, and every path after a successful open closes the handle.
 */
#include "support/ExtractPackage.h"

#include "system/Folders.h"
#include "system/PathSteps.h"

namespace velmoor {

namespace {

constexpr int kFolderMode = 0755;

bool IsFile(const std::string& path)
{
    return KindOfPath(path, LinkHandling::Follow) == PathKind::File;
}

bool Abandon(PackageJob& job)
{
    ClosePackage(job.handle);
    return false;
}

}  // namespace

bool ExtractPackage(const std::string& folder, const std::string& archivePath, PackageJob& job)
{
    if (folder.empty() || archivePath.empty() || !IsFile(archivePath))
        return false;
    if (!CreateFolderTree(folder, kFolderMode))
        return false;
    job.handle = OpenPackage(archivePath);
    job.result = GetLastPackageResult();
    if (job.handle == nullptr)
        return false;
    job.result = SetPackageBaseFolder(job.handle.get(), folder);
    if (job.result != kPackageOk)
        return Abandon(job);
    job.result = GetPackageItem(job.handle.get(), -1, job.item);
    if (job.result != kPackageOk)
        return Abandon(job);
    // GetPackageItem with index -1 returns the entry count in item.index.
    const int count = job.item.index;
    for (int index = 0; index < count; ++index) {
        job.result = GetPackageItem(job.handle.get(), index, job.item);
        // An entry that cannot be described is not extracted; each entry's result overwrites the
        // one before.
        if (job.result == kPackageOk)
            job.result = ExtractPackageItem(job.handle.get(), index, job.item.name);
    }
    ClosePackage(job.handle);
    return true;
}

}  // namespace velmoor
