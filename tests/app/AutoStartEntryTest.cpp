/*
 * Tests CAutoStartEntry, which writes, checks and removes a desktop entry that starts the program
 * with "-hh". Each test works in its own scratch folder. The last test takes the entry's folder
 * and the program's place from XDG_CONFIG_HOME and XDG_DATA_HOME.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/CAutoStartEntry.h"
#include "common/FileText.h"
#include "common/ScopedEnv.h"
#include "common/ScratchFolder.h"

namespace velmoor::test {
namespace {

class AutoStartEntry : public ::testing::Test {
protected:
    ScratchFolder scratch{"velmoor-autostart"};
    // The entry lies two folders below the fresh scratch folder, so Apply has to make both folders
    // before it writes.
    std::string EntryPath() const { return (scratch.Path() / "config/autostart/Velmoor.desktop").string(); }
};

TEST_F(AutoStartEntry, TheEntryStartsTheInstalledProgramHidden)
{
    // The space, the apostrophe and the double quotes in the path check the Exec quoting against
    // the plain TryExec value.
    const CAutoStartEntry entry(EntryPath(), "/home/a b/it's \"here\"/vuvedaredod");
    const std::string text = entry.Text().value_or("");
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
    // Quoted as one argument of the Exec line, then escaped as a string value.
    EXPECT_NE(text.find("\nExec=\"/home/a b/it's \\\\\"here\\\\\"/vuvedaredod\" -hh\n"), std::string::npos) << text;
    // TryExec holds the bare path, with no quoting or escaping.
    EXPECT_NE(text.find("\nTryExec=/home/a b/it's \"here\"/vuvedaredod\n"), std::string::npos) << text;
}

TEST_F(AutoStartEntry, ApplyCreatesAndRemovesTheEntry)
{
    const CAutoStartEntry entry(EntryPath(), "/opt/vuvedaredod");
    EXPECT_FALSE(entry.IsEnabled());
    ASSERT_TRUE(entry.Apply(true));  // the autostart folder is made as well
    EXPECT_TRUE(entry.IsEnabled());
    EXPECT_EQ(ReadFileText(EntryPath()), entry.Text());
    ASSERT_TRUE(entry.Apply(true));  // again: replaced, still one entry
    EXPECT_TRUE(entry.IsEnabled());
    ASSERT_TRUE(entry.Apply(false));
    EXPECT_FALSE(std::filesystem::exists(EntryPath()));
    EXPECT_TRUE(entry.Apply(false)) << "nothing to remove is no failure";
}

TEST_F(AutoStartEntry, AnEntrySwitchedOffByTheDesktopCountsAsOff)
{
    struct Case {
        const char* name;
        const char* extra;
        bool enabled;
    };
    // Hidden=true and X-GNOME-Autostart-enabled=false switch the entry off. Hidden=maybe is not
    // read as true, so that entry stays on.
    const Case cases[] = {
        {"plain", "", true},
        {"hidden", "Hidden=true\n", false},
        {"GNOME switch off", "X-GNOME-Autostart-enabled=false\n", false},
        {"GNOME switch on", "X-GNOME-Autostart-enabled=true\n", true},
        {"unreadable flag", "Hidden=maybe\n", true},
    };
    const CAutoStartEntry entry(EntryPath(), "/opt/vuvedaredod");
    std::filesystem::create_directories(std::filesystem::path(EntryPath()).parent_path());
    for (const Case& c : cases) {
        // Each case overwrites the same file with the header, Type and Exec lines plus its own
        // extra line, and IsEnabled reads the file afresh each time.
        std::ofstream(EntryPath()) << "[Desktop Entry]\nType=Application\nExec=/opt/vuvedaredod -hh\n" << c.extra;
        EXPECT_EQ(entry.IsEnabled(), c.enabled) << c.name;
    }
    // A file without the group header is not an entry, so it counts as off.
    std::ofstream(EntryPath()) << "not a desktop entry";
    EXPECT_FALSE(entry.IsEnabled()) << "garbage";
}

TEST_F(AutoStartEntry, FailuresAreReportedAndLeaveNothingHalfWritten)
{
    EXPECT_FALSE(CAutoStartEntry("", "/opt/vuvedaredod").Apply(true)) << "no config folder";
    EXPECT_FALSE(CAutoStartEntry(EntryPath(), "").Apply(true)) << "no installed program";
    // The autostart folder's place is taken by a file.
    std::filesystem::create_directories(scratch.Path() / "config");
    // A plain file named autostart keeps the folder from being made, so Apply fails and the entry
    // does not count as enabled.
    std::ofstream(scratch.Path() / "config/autostart") << "x";
    const CAutoStartEntry blocked(EntryPath(), "/opt/vuvedaredod");
    EXPECT_FALSE(blocked.Apply(true));
    EXPECT_FALSE(blocked.IsEnabled());
}

TEST_F(AutoStartEntry, TheUsersEntryLiesInTheConfigFolderAndNamesTheInstallFolder)
{
    // Both variables point into the scratch folder. The program is expected at
    // data/gamenest/vuvedaredod/vuvedaredod under the data home.
    const ScopedEnv config("XDG_CONFIG_HOME", (scratch.Path() / "config").string());
    const ScopedEnv data("XDG_DATA_HOME", (scratch.Path() / "data").string());
    const CAutoStartEntry entry = CAutoStartEntry::FromEnvironment();
    EXPECT_EQ(entry.Path(), EntryPath());
    const std::string text = entry.Text().value_or("");
    EXPECT_NE(text.find("Exec=\"" + (scratch.Path() / "data/gamenest/vuvedaredod/vuvedaredod").string() + "\" -hh"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace velmoor::test
