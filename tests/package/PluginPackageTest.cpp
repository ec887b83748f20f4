/*
 * Checks the plugin package end to end: it is written to a scratch folder, read back entry by
 * entry, then extracted, and each extracted file must be a shared library. A second test checks
 * that writing goes to the package path itself. A link or an earlier package at that path is
 * replaced rather than written through, and no extra file is left beside it.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/FileText.h"
#include "common/ScratchFolder.h"
#include "support/ExtractPackage.h"
#include "support/WritePluginPackage.h"
#include "system/SharedLibrary.h"

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;

TEST(PluginPackage, TheCarriedPackageHoldsTheMainLibraryAndOrdinaryFilesOnly)
{
    ScratchFolder scratch("velmoor-plugin");
    const fs::path package = scratch.Path() / kPluginPackageFileName;
    ASSERT_TRUE(WritePluginPackage(package.string()));
    std::unique_ptr<PackageHandle> handle = OpenPackage(package.string());
    ASSERT_NE(handle, nullptr);
    PackageItem item;
    // Asking for item -1 puts the entry count in item.index. The loop copies that count into count
    // before item is reused for each entry.
    ASSERT_EQ(GetPackageItem(handle.get(), -1, item), kPackageOk);
    std::vector<std::string> names;
    for (int index = 0, count = item.index; index < count; ++index) {
        ASSERT_EQ(GetPackageItem(handle.get(), index, item), kPackageOk);
        names.push_back(item.name);
        // Each entry must carry the archive attribute and no other attribute bit.
        EXPECT_EQ(item.attributes, kFileAttributeArchive) << item.name;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), SharedLibraryFileName(kPluginMainLibrary)), names.end());
    ClosePackage(handle);

    PackageJob job;
    ASSERT_TRUE(ExtractPackage(scratch.Path().string() + "/program/", package.string(), job));
    EXPECT_EQ(job.result, kPackageOk);
    for (const auto& file : fs::directory_iterator(scratch.Path() / "program"))
        EXPECT_EQ(ReadFileText(file.path()).substr(0, 4), "\x7f" "ELF") << file.path() << " is a shared library";
}

TEST(PluginPackage, WritingReplacesAFileOrALinkWithoutFollowingIt)
{
    ScratchFolder scratch("velmoor-plugin");
    const fs::path package = scratch.Path() / kPluginPackageFileName;
    const fs::path elsewhere = scratch.Path() / "elsewhere";
    std::ofstream(elsewhere) << "keep";
    // The package path starts as a symbolic link to another file, whose content must survive both
    // writes.
    fs::create_symlink(elsewhere, package);
    ASSERT_TRUE(WritePluginPackage(package.string()));
    EXPECT_FALSE(fs::is_symlink(package));
    EXPECT_EQ(ReadFileText(elsewhere), "keep");
    ASSERT_TRUE(WritePluginPackage(package.string())) << "an existing package is replaced";
    EXPECT_EQ(ReadFileText(package).substr(0, 2), "PK");
    // Only the link target and the package itself may remain in the folder.
    EXPECT_EQ(CountEntries(scratch.Path()), 2u) << "no temporary file is left behind";
}

}  // namespace
}  // namespace velmoor::test
