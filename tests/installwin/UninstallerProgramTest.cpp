// The built uninstaller program run on a fake installation in a scratch folder: it finds its own
// folder from its Windows path and removes what the list names there, and nothing else.
#include "app/CUninstallList.h"
#include "app/InstallNames.h"
#include "system/FileSystem.h"
#include "system/Folders.h"
#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

#include <gtest/gtest.h>

#include "systemwin/WinScratch.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace velmoor {
namespace {

using test::PutFile;
using test::WinScratch;

// How long the uninstaller may take before the test gives up on it.
constexpr DWORD kUninstallerWaitMs = 60000;
// How often a wait for a removal looks again.
constexpr DWORD kPollMs = 50;

// Whether `path` is gone, or goes within the uninstaller's wait.
bool GoesAway(const std::string& path)
{
    for (DWORD waited = 0; waited < kUninstallerWaitMs; waited += kPollMs) {
        if (!PathExists(path))
            return true;
        ::Sleep(kPollMs);
    }
    return !PathExists(path);
}

// Runs `program` with `arguments` in `folder`; its exit code, nothing when it did not end.
std::optional<DWORD> RunAndWait(const std::string& program, const std::string& arguments, const std::string& folder)
{
    std::wstring commandLine = L"\"" + WidePath(program) + L"\" " + WideText(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, WidePath(folder).c_str(),
                          &startup, &info))
        return std::nullopt;
    const CWinHandle process(info.hProcess);
    const CWinHandle thread(info.hThread);
    DWORD code = 0;
    if (::WaitForSingleObject(process.Get(), kUninstallerWaitMs) != WAIT_OBJECT_0
        || !::GetExitCodeProcess(process.Get(), &code))
        return std::nullopt;
    return code;
}

TEST(UninstallerProgram, RemovesTheFakeInstallationItLiesIn)
{
    const WinScratch scratch("velmoor-unists");
    ASSERT_FALSE(scratch.Path().empty());
    const std::string install = scratch / "gamenest\\vuvedaredod";
    ASSERT_TRUE(CreateFolderTree(install + "\\unist", 0700));
    const std::string uninstaller = install + "\\" + ProgramFileName(kUninstallerBaseName);
    ASSERT_TRUE(::CopyFileW(WidePath(UNISTS_PROGRAM).c_str(), WidePath(uninstaller).c_str(), TRUE));
    const std::vector<std::string> installed = {install + "\\" + ProgramFileName(kInstalledProgramBaseName),
                                                install + "\\static.ini"};
    const std::vector<std::string> others = {scratch / "keep.txt", scratch / "gamenest\\aside.txt"};
    for (const std::string& path : installed)
        ASSERT_TRUE(PutFile(path, "installed"));
    for (const std::string& path : others)
        ASSERT_TRUE(PutFile(path, "keep me"));

    CUninstallList list;
    for (const std::string& path : installed)
        list.Add(path, kItemFile);
    for (const std::string& path : others)
        list.Add(path, kItemFile);
    list.Add(install + "\\unist", kItemListFolder);
    ASSERT_TRUE(list.Save(install + "\\unist\\Unist.xml"));

    EXPECT_EQ(RunAndWait(uninstaller, "/s", install), 0u);
    for (const std::string& gone : installed)
        EXPECT_FALSE(PathExists(gone)) << gone;
    EXPECT_FALSE(PathExists(install + "\\unist"));
    // A running program's file stays while it runs: the uninstaller's own goes after its end,
    // and the install folder with it, while the shared folder above keeps what others put there.
    EXPECT_TRUE(GoesAway(uninstaller));
    EXPECT_TRUE(GoesAway(install));
    for (const std::string& kept : others)
        EXPECT_TRUE(PathExists(kept)) << kept;
}

TEST(UninstallerProgram, RefusesAFolderThatIsNoInstallation)
{
    const WinScratch scratch("velmoor-unists");
    ASSERT_FALSE(scratch.Path().empty());
    const std::string folder = scratch / "elsewhere";
    ASSERT_TRUE(CreateFolderTree(folder + "\\unist", 0700));
    const std::string uninstaller = folder + "\\" + ProgramFileName(kUninstallerBaseName);
    ASSERT_TRUE(::CopyFileW(WidePath(UNISTS_PROGRAM).c_str(), WidePath(uninstaller).c_str(), TRUE));
    const std::string precious = folder + "\\precious.txt";
    ASSERT_TRUE(PutFile(precious, "keep me"));
    CUninstallList list;
    list.Add(precious, kItemFile);
    ASSERT_TRUE(list.Save(folder + "\\unist\\Unist.xml"));

    // Exit code 2: not an installation, nothing removed.
    EXPECT_EQ(RunAndWait(uninstaller, "/s", folder), 2u);
    EXPECT_TRUE(PathExists(precious));
}

}  // namespace
}  // namespace velmoor
