// The uninstall entry, the login start and the links, in the user's registry and folders: only
// keys and values of the test's own are touched, and they go afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include "WinScratch.h"
#include "system/AutoStart.h"
#include "system/FileSystem.h"
#include "system/ShellLinks.h"
#include "system/UninstallKeys.h"
#include "system/win32/WideText.h"

namespace velmoor::test {
namespace {

// All test keys go below this root in the user's hive, and each process adds its own id below it,
// so parallel runs never share keys.
const std::string kTestRoot = "Software\\VelmoorTests";

std::string TestKey()
{
    // For process 1234 this gives "Software\\VelmoorTests\\1234".
    return kTestRoot + "\\" + std::to_string(::GetCurrentProcessId());
}

class WinUninstallKeys : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Removes the whole process key through the code under test, and with it every key the
        // tests made below it.
        RemoveUninstallKey(TestKey());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, WideText(kTestRoot).c_str());  // only when empty
    }
    // The key under test lies two levels below the process key, so removing TestKey() in TearDown
    // also removes it.
    const std::string key = TestKey() + "\\Uninstall\\游戏";
};

TEST_F(WinUninstallKeys, TextValuesComeBackExactly)
{
    ASSERT_TRUE(HasUninstallKeys());
    // The values include a Chinese name, text outside the basic plane and an empty value, to check
    // that UTF-8 survives the trip into the registry and back.
    const struct {
        const char* name;
        std::string data;
    } values[] = {
        {"DisplayName", "Velmoor"},
        {"UninstallString", "C:\\Users\\张三\\AppData\\Roaming\\gamenest\\vuvedaredod\\unists.exe"},
        {"显示", "游戏 — «ümlaut» 😀"},
        {"Empty", ""},
    };
    for (const auto& v : values)
        ASSERT_TRUE(SetUninstallValue(key, v.name, v.data)) << v.name;
    for (const auto& v : values)
        EXPECT_EQ(UninstallValue(key, v.name), v.data) << v.name;
    ASSERT_TRUE(SetUninstallValue(key, "DisplayName", "Other"));
    EXPECT_EQ(UninstallValue(key, "DisplayName"), "Other") << "replaced";
    // A missing value reads as empty, the same as a value stored empty.
    EXPECT_EQ(UninstallValue(key, "Missing"), "");
}

TEST_F(WinUninstallKeys, RemovingTakesTheKeyWithEverythingBelowIt)
{
    ASSERT_TRUE(SetUninstallValue(key, "a", "1"));
    ASSERT_TRUE(SetUninstallValue(key + "\\sub", "b", "2"));
    // A sibling under the same process key, to show that removal stops at the named key.
    ASSERT_TRUE(SetUninstallValue(TestKey() + "\\Other", "c", "3"));
    EXPECT_TRUE(RemoveUninstallKey(key));
    EXPECT_EQ(UninstallValue(key, "a"), "");
    EXPECT_EQ(UninstallValue(key + "\\sub", "b"), "");
    EXPECT_EQ(UninstallValue(TestKey() + "\\Other", "c"), "3") << "a sibling stays";
    EXPECT_TRUE(RemoveUninstallKey(key)) << "nothing to remove is no failure";
    // An empty key is refused rather than taken as the user's root.
    EXPECT_FALSE(RemoveUninstallKey("")) << "never the user's whole root";
    EXPECT_FALSE(SetUninstallValue("", "a", "1"));
}

class WinAutoStart : public ::testing::Test {
protected:
    void TearDown() override
    {
        RemoveAutoStartEntry(location);
        HKEY approved = nullptr;
        // Only opens the start-up settings key, never creates it, and deletes the value the second
        // test may have written there under the entry's name.
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, kApprovedKey, 0, KEY_SET_VALUE, &approved) == ERROR_SUCCESS) {
            ::RegDeleteValueW(approved, WideText(location).c_str());
            ::RegCloseKey(approved);
        }
    }
    static constexpr const wchar_t* kApprovedKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
    // The process id in the entry name keeps parallel runs apart from each other and from the
    // user's own entries.
    const std::string location = AutoStartEntryLocation("VelmoorTest-" + std::to_string(::GetCurrentProcessId()));
};

TEST_F(WinAutoStart, TheRunValueComesAndGoes)
{
    // On Windows the entry is expected to be a command line stored in the Run key.
    ASSERT_EQ(SystemAutoStartForm(), AutoStartForm::CommandLine);
    ASSERT_FALSE(location.empty());
    EXPECT_FALSE(IsAutoStartEntryEnabled(location));
    const std::string command = "\"C:\\Users\\张三\\AppData\\Roaming\\gamenest\\vuvedaredod\\vuvedaredod.exe\" -hh";
    ASSERT_TRUE(WriteAutoStartEntry(location, command));
    EXPECT_TRUE(IsAutoStartEntryEnabled(location));
    HKEY run = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_READ, &run),
              ERROR_SUCCESS);
    // The registry reports sizes in bytes, so the buffer's byte size is passed, not its count of
    // characters.
    wchar_t stored[512] = L"";
    DWORD size = sizeof stored;
    EXPECT_EQ(::RegQueryValueExW(run, WideText(location).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &size),
              ERROR_SUCCESS);
    ::RegCloseKey(run);
    // Reading the Run value directly, as Windows does at log-in, checks that the stored text is
    // exactly the command, Chinese included.
    EXPECT_EQ(Utf8Text(stored), command);
    ASSERT_TRUE(RemoveAutoStartEntry(location));
    EXPECT_FALSE(IsAutoStartEntryEnabled(location));
    EXPECT_TRUE(RemoveAutoStartEntry(location)) << "nothing to remove is no failure";
    EXPECT_FALSE(WriteAutoStartEntry("", command));
}

TEST_F(WinAutoStart, AnEntrySwitchedOffInTheStartUpSettingsCountsAsOff)
{
    ASSERT_TRUE(WriteAutoStartEntry(location, "\"C:\\x.exe\" -hh"));
    HKEY approved = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kApprovedKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &approved, nullptr),
              ERROR_SUCCESS);
    const struct {
        BYTE state;
        bool enabled;
    } cases[] = {{2, true}, {3, false}, {6, true}, {7, false}};
    for (const auto& c : cases) {
        // The remaining 11 bytes are zero-initialised by the aggregate.
        const BYTE value[12] = {c.state};
        ::RegSetValueExW(approved, WideText(location).c_str(), 0, REG_BINARY, value, sizeof value);
        EXPECT_EQ(IsAutoStartEntryEnabled(location), c.enabled) << int(c.state);
    }
    ::RegCloseKey(approved);
}

TEST(WinShellLinks, ALinkInAChineseFolderStartsTheChineseProgram)
{
    ASSERT_TRUE(HasShellLinks());
    WinScratch scratch("velmoor-链接");
    ASSERT_FALSE(scratch.Path().empty());
    const std::string program = scratch / "游戏.exe";
    // The target only has to exist as a file; its two bytes are never run.
    ASSERT_TRUE(PutFile(program, "MZ"));
    const std::string link = scratch / "卸载Velmoor.lnk";
    ASSERT_TRUE(SaveShellLink(link, program));
    EXPECT_EQ(ShellLinkTarget(link), program);
    const std::string other = scratch / "另一个.exe";
    ASSERT_TRUE(PutFile(other, "MZ"));
    // Saving over an existing link replaces its target.
    ASSERT_TRUE(SaveShellLink(link, other));
    EXPECT_EQ(ShellLinkTarget(link), other) << "replaced";
    // A link in a missing folder fails, and the folder is not created on the way.
    EXPECT_FALSE(SaveShellLink(scratch / "无/Velmoor.lnk", program)) << "missing folder";
    EXPECT_FALSE(PathExists(scratch / "无"));
    // A file that is not a link and a link path that does not exist both give an empty target.
    EXPECT_EQ(ShellLinkTarget(program), "") << "not a link";
    EXPECT_EQ(ShellLinkTarget(scratch / "无.lnk"), "");
}

}  // namespace
}  // namespace velmoor::test
