// The installation and the uninstaller on Windows, in a scratch folder standing in for the
// user's folders (the uninstall entry is the registry's own, removed again at the end).
#include "app/CInstallLayout.h"
#include "app/CSelfInstaller.h"
#include "app/CUninstallList.h"
#include "app/InstallNames.h"
#include "app/unists/CUninstaller.h"
#include "system/FileSystem.h"
#include "system/Folders.h"
#include "system/ShellLinks.h"
#include "system/UninstallKeys.h"

#include <gtest/gtest.h>

#include "systemwin/WinScratch.h"

#include <string>
#include <vector>

namespace velmoor {
namespace {

using test::PutFile;
using test::WinScratch;

// The same key that the installer writes, built from the shared prefix and the install folder's
// name.
const std::string kUninstallKey = std::string(kUninstallKeyPrefix) + kInstallFolderName;

// Leaves the registry as it found it: without the test's uninstall entry.
class CUninstallKeyGuard {
public:
    // Clearing the key on entry stops a leftover entry from an earlier run from passing the
    // checks. Clearing it on exit leaves none behind. Copying is deleted so that each guard
    // removes the key only once per construction and destruction.
    CUninstallKeyGuard() { RemoveUninstallKey(kUninstallKey); }
    ~CUninstallKeyGuard() { RemoveUninstallKey(kUninstallKey); }
    CUninstallKeyGuard(const CUninstallKeyGuard&) = delete;
    CUninstallKeyGuard& operator=(const CUninstallKeyGuard&) = delete;
};

// The arguments of one Launch call, recorded in place of starting a process.
struct stLaunch {
    std::string file;
    std::string parameters;
    std::string folder;
};

class InstallRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means the scratch folder could not be created.
        ASSERT_FALSE(scratch.Path().empty());
        for (const std::string& folder : {roaming, startMenu, desktop, downloads})
            ASSERT_TRUE(CreateFolderTree(folder, 0700)) << folder;
        ASSERT_TRUE(PutFile(installer, "MZ stand-in for the program"));
    }

    // Installs from the downloads with the start, the reports and the running check closed.
    void Install(const std::string& commandWord = "")
    {
        // All three hooks are replaced. Launch records its call and reports success, Report sends
        // nothing, and IsRunning logs the name it was asked about and answers that the program is
        // not running, so the install goes ahead.
        CSelfInstaller self(installer, layout);
        self.Launch = [this](const std::string& file, const std::string& parameters, const std::string& folder) {
            launches.push_back({file, parameters, folder});
            return true;
        };
        self.Report = [](const std::string&, const std::string&, const std::string&) {};
        self.IsRunning = [this](const std::string& fileName) {
            askedRunning.push_back(fileName);
            return false;
        };
        // When the installer copy runs, Run is expected to return false. The installed copy, by
        // contrast, returns true.
        EXPECT_FALSE(self.Run(commandWord));
    }

    // The uninstaller lying in the install folder, run on its list.
    void Uninstall() const
    {
        // IsInstallFolder is asserted before the list is loaded, so RemoveAll runs only on a
        // folder the uninstaller recognizes.
        const CUninstaller uninstaller(layout.InstallFolder(), layout);
        ASSERT_TRUE(uninstaller.IsInstallFolder());
        CUninstallList list;
        ASSERT_TRUE(list.Load(uninstaller.ListPath()));
        uninstaller.RemoveAll(list);
    }

    // Declared first, so it clears the registry before the scratch folder is built. It is
    // destroyed last, after the scratch folder has gone.
    const CUninstallKeyGuard keyGuard;
    const WinScratch scratch{"velmoor-install"};
    const std::string roaming = scratch / "Roaming";
    const std::string startMenu = scratch / "Start Menu";
    const std::string desktop = scratch / "Desktop";
    const std::string downloads = scratch / "Downloads";
    const std::string installer = downloads + "\\12345_678.exe";
    // The layout takes its folders from the scratch tree: roaming, local, start menu and desktop.
    const CInstallLayout layout = CInstallLayout::InFolders({roaming, scratch / "Local", startMenu, desktop});
    // The trailing backslash lets file names be appended directly.
    const std::string installFolder = roaming + "\\gamenest\\vuvedaredod\\";
    const std::string menuLinks = startMenu + "\\程序\\Velmoor\\Velmoor";
    std::vector<stLaunch> launches;
    std::vector<std::string> askedRunning;
};

TEST_F(InstallRoundTripTest, InstallsWithTheWindowsNames)
{
    Install();
    ASSERT_EQ(layout.InstallFolder(), installFolder);
    for (const char* name : {"vuvedaredod.exe", "unists.exe", "static.ini", "unist\\Unist.xml"})
        EXPECT_TRUE(PathExists(installFolder + name)) << name;
    EXPECT_EQ(ShellLinkTarget(menuLinks + "\\Velmoor.lnk"), installFolder + "vuvedaredod.exe");
    EXPECT_EQ(ShellLinkTarget(menuLinks + "\\卸载Velmoor.lnk"), installFolder + "unists.exe");
    EXPECT_EQ(ShellLinkTarget(desktop + "\\Velmoor.lnk"), installFolder + "vuvedaredod.exe");
    EXPECT_EQ(UninstallValue(kUninstallKey, "UninstallString"), installFolder + "unists.exe");
    EXPECT_EQ(UninstallValue(kUninstallKey, "DisplayIcon"), installFolder + "OrvelVelmoor");
    // The running check is made once, with the installed program's file name.
    EXPECT_EQ(askedRunning, std::vector<std::string>{"vuvedaredod.exe"});
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].file, installFolder + "vuvedaredod.exe");
    EXPECT_EQ(launches[0].folder, installFolder);
}

TEST_F(InstallRoundTripTest, InstalledCopyRunsInPlace)
{
    Install();
    // The installed copy's own Run returns true. The downloads folder is not taken for an
    // installed copy.
    EXPECT_TRUE(CSelfInstaller(installFolder + "vuvedaredod.exe", layout).Run(""));
    EXPECT_FALSE(CSelfInstaller::IsInstalledCopy(downloads + "\\"));
}

TEST_F(InstallRoundTripTest, UninstallerRemovesTheInstallationAndNothingElse)
{
    // Files belonging to others sit in the same desktop, start menu and downloads folders the
    // installation uses.
    const std::vector<std::string> others = {desktop + "\\notes.txt", startMenu + "\\程序\\Other.lnk",
                                             downloads + "\\keep.txt"};
    ASSERT_TRUE(CreateFolderTree(startMenu + "\\程序", 0700));
    for (const std::string& other : others)
        ASSERT_TRUE(PutFile(other, "keep me"));
    Install();
    Uninstall();
    for (const std::string& gone : {roaming + "\\gamenest", menuLinks, startMenu + "\\程序\\Velmoor",
                                    desktop + "\\Velmoor.lnk"})
        EXPECT_FALSE(PathExists(gone)) << gone;
    // An empty value after uninstalling shows the registry entry has gone.
    EXPECT_EQ(UninstallValue(kUninstallKey, "UninstallString"), "");
    for (const std::string& kept : others)
        EXPECT_TRUE(PathExists(kept)) << kept;
    // The installer file in the downloads folder is left alone.
    EXPECT_TRUE(PathExists(installer));
}

// Items an edited list could name: only what lies directly in the install folder goes, written
// with either separator; nothing relative, nothing on a drive's current folder, nothing in the
// folders above it.
TEST_F(InstallRoundTripTest, EditedListRemovesOnlyInstallFiles)
{
    Install();
    const std::string aside = roaming + "\\gamenest\\aside.txt";
    const std::string own = installFolder + "own.txt";
    // The same path written with "/" must still be recognized as lying in the install folder.
    std::string ownWithSlashes = own;
    for (char& c : ownWithSlashes)
        c = c == '\\' ? '/' : c;
    ASSERT_TRUE(PutFile(aside, "keep me"));
    ASSERT_TRUE(PutFile(own, "installed"));
    const CUninstaller uninstaller(installFolder, layout);
    struct stItemCase {
        std::string text;
        bool removed;
    };
    // Kept are a file one level up, the downloaded installer, a bare relative name, a
    // drive-relative name, a path that climbs out through "..", and the install folder's "unist"
    // subfolder. Only own.txt, given with forward slashes, is removed.
    const stItemCase cases[] = {
        {aside, false},
        {installer, false},
        {"static.ini", false},
        {"C:static.ini", false},
        {installFolder + "..\\gamenest\\aside.txt", false},
        {installFolder + "unist", false},
        {ownWithSlashes, true},
    };
    for (const stItemCase& c : cases)
        EXPECT_EQ(uninstaller.Remove({c.text, kItemFile}), c.removed) << c.text;
    // static.ini and the list file survive even though the cases name them or their folder.
    for (const std::string& kept : {aside, installer, installFolder + "static.ini", installFolder + "unist\\Unist.xml"})
        EXPECT_TRUE(PathExists(kept)) << kept;
    EXPECT_FALSE(PathExists(own));
}

}  // namespace
}  // namespace velmoor
