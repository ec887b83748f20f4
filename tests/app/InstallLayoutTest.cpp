#include "app/CInstallLayout.h"
#include "app/InstallNames.h"
#include "system/PathSyntax.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmoor {
namespace {

// The build's system decides which table applies: each system has its own folders and syntax.
bool IsWindowsSyntax()
{
    return PathSeparator() == '\\';
}

struct LayoutCase {
    const char* name;
    CInstallLayout::stUserFolders folders;
    std::string installFolder;
    std::string menuLinksFolder;
    std::string iconPath;
    std::string keyStorePath;
};

// Cases print by their names.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<LayoutCase> kLinuxLayouts = {
    {"XdgFolders",
     {"/h/.local/share", "/h/.config", "/h/.local/share/applications", "/h/Desktop"},
     "/h/.local/share/gamenest/vuvedaredod/",
     "/h/.local/share/applications/程序/Velmoor/Velmoor",
     "/h/.local/share/icons/hicolor/256x256/apps/velmoor.png",
     "/h/.config/gamenest/uninstall.ini"},
    {"NoFolders", {"", "", "", ""}, "", "", "", ""},
};

// A shell link takes its icon from the program file, so no icon file is installed.
const std::vector<LayoutCase> kWindowsLayouts = {
    {"KnownFolders",
     {"C:\\users\\me\\AppData\\Roaming", "C:\\users\\me\\AppData\\Local",
      "C:\\users\\me\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu", "C:\\users\\me\\Desktop"},
     "C:\\users\\me\\AppData\\Roaming\\gamenest\\vuvedaredod\\",
     "C:\\users\\me\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\程序\\Velmoor\\Velmoor",
     "",
     "C:\\users\\me\\AppData\\Local\\gamenest\\uninstall.ini"},
    {"NoFolders", {"", "", "", ""}, "", "", "", ""},
};

class InstallLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(InstallLayoutTest, PlacesEverythingBelowTheUsersFolders)
{
    const LayoutCase& c = GetParam();
    const CInstallLayout layout = CInstallLayout::InFolders(c.folders);
    EXPECT_EQ(layout.InstallFolder(), c.installFolder);
    EXPECT_EQ(layout.MenuLinksFolder(kProductTitle), c.menuLinksFolder);
    EXPECT_EQ(layout.IconPath(), c.iconPath);
    EXPECT_EQ(layout.KeyStorePath(), c.keyStorePath);
    EXPECT_EQ(layout.StartMenuFolder(), c.folders.startMenu);
    EXPECT_EQ(layout.DesktopFolder(), c.folders.desktop);
}

INSTANTIATE_TEST_SUITE_P(SystemFolders, InstallLayoutTest,
                         ::testing::ValuesIn(IsWindowsSyntax() ? kWindowsLayouts : kLinuxLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstallNames, ProgramFilesAreNamedAsTheSystemStartsThem)
{
    EXPECT_EQ(ProgramFileName(kInstalledProgramBaseName), IsWindowsSyntax() ? "vuvedaredod.exe" : "vuvedaredod");
    EXPECT_EQ(ProgramFileName(kUninstallerBaseName), IsWindowsSyntax() ? "unists.exe" : "unists");
}

}  // namespace
}  // namespace velmoor
