/*
 * Checks the plug-in unpacking that Open performs. When libSupportChat.so is absent the program
 * writes its package as main.zip over any old file, unpacks both libraries and then deletes the
 * package, and when it is present every file is left as it was.
 */
#include "LauncherFixture.h"

#include "common/FileText.h"

namespace velmoor::test {
namespace {

using LauncherPlugin = LauncherFixture;

TEST_F(LauncherPlugin, AMissingMainLibraryIsUnpackedWithItsPackageAndThePackageRemoved)
{
    std::ofstream(folder / "main.zip") << "a stale package";
    Open();
    for (const char* library : {"libSupportChat.so", "libSupportUtil.so"})
        EXPECT_EQ(ReadFileText(folder / library).substr(0, 4), "\x7f" "ELF") << library;
    EXPECT_FALSE(std::filesystem::exists(folder / "main.zip"));
}

TEST_F(LauncherPlugin, APresentMainLibraryLeavesEverythingAsItIs)
{
    std::ofstream(folder / "libSupportChat.so") << "the unpacked plug-in";
    std::ofstream(folder / "main.zip") << "not the program's package";
    Open();
    EXPECT_EQ(ReadFileText(folder / "libSupportChat.so"), "the unpacked plug-in");
    EXPECT_EQ(ReadFileText(folder / "main.zip"), "not the program's package") << "no package was written";
    EXPECT_FALSE(std::filesystem::exists(folder / "libSupportUtil.so")) << "nothing was unpacked";
}

}  // namespace
}  // namespace velmoor::test
