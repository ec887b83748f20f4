// The Windows file services on paths in Chinese, as the user's folders are named in a Chinese
// Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include "WinScratch.h"
#include "system/ExecutableFiles.h"
#include "system/FileContents.h"
#include "system/FileEntries.h"
#include "system/FileSystem.h"
#include "system/FolderRemoval.h"
#include "system/Folders.h"
#include "system/PathSteps.h"
#include "system/StagedFile.h"
#include "system/win32/WideText.h"

namespace velmoor::test {
namespace {

// Fixture that gives each test a fresh folder below the temporary folder, with Chinese in its
// name, so every path the tests use goes through the wide-character Windows calls.
class WinFiles : public ::testing::Test {
protected:
    // An empty path means the folder could not be created; stopping here keeps the test from
    // writing to paths relative to the current folder.
    void SetUp() override { ASSERT_FALSE(scratch.Path().empty()); }
    WinScratch scratch{"velmoor-文件"};
};

TEST_F(WinFiles, WholeFilesGoAndComeBackInAChineseFolder)
{
    // The scratch folder is joined with "\" and the relative part uses "/", so the file services
    // must accept both separators in one path.
    const std::string folder = scratch / "游戏/存档";  // "/" as the program writes it
    ASSERT_TRUE(CreateFolderTree(folder, 0700));
    // Creating a tree that already exists counts as success, not as a failure on the folders found
    // in place.
    EXPECT_TRUE(CreateFolderTree(folder, 0700)) << "already there";
    const std::string path = folder + "/设置.ini";
    ASSERT_TRUE(WriteFileAtomically(path, "第一\r\n"));
    // The explicit length 7 keeps the embedded NUL: three bytes for the first character, one NUL
    // and three for the second. Without it the string would stop at the NUL. Overwriting with
    // contents of another length also shows the write replaces the file rather than patching it.
    ASSERT_TRUE(WriteFileAtomically(path, std::string("二\0三", 7)));
    std::string content;
    EXPECT_EQ(ReadWholeFile(path, content), ReadResult::Ok);
    EXPECT_EQ(content, std::string("二\0三", 7));
    ASSERT_TRUE(ReplaceWithNewFile(path, "new"));
    EXPECT_EQ(ReadWholeFile(path, content), ReadResult::Ok);
    EXPECT_EQ(content, "new");
    EXPECT_TRUE(PathExists(path));
    EXPECT_EQ(KindOfPath(path, LinkHandling::Report), PathKind::File);
    EXPECT_EQ(KindOfPath(folder, LinkHandling::Follow), PathKind::Folder);
    // The ".." step is expected to be resolved away, and the result is expected to use "\"
    // throughout, built on the scratch path itself.
    EXPECT_EQ(ResolvePath(folder + "/../存档/设置.ini"), scratch.Path() + "\\游戏\\存档\\设置.ini");
    EXPECT_TRUE(CanWriteFile(path));
}

TEST_F(WinFiles, FailuresLeaveWhatWasThere)
{
    // Seeded with text so the test can see that a failed read empties the output instead of
    // leaving what it held.
    std::string content = "stale";
    EXPECT_EQ(ReadWholeFile(scratch / "无/file", content), ReadResult::Missing);
    EXPECT_EQ(content, "");
    // A folder exists but cannot be read as a file, so it is reported as Unreadable, kept apart
    // from Missing.
    EXPECT_EQ(ReadWholeFile(scratch.Path(), content), ReadResult::Unreadable) << "a folder";
    EXPECT_FALSE(WriteFileAtomically(scratch / "无/file", "x")) << "missing folder";
    EXPECT_FALSE(WriteFileAtomically(scratch.Path(), "x")) << "a folder";
    EXPECT_FALSE(WriteFileAtomically("", "x"));
    const std::string readOnly = scratch / "只读.txt";
    ASSERT_TRUE(PutFile(readOnly, "kept"));
    ::SetFileAttributesW(WidePath(readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
    // With the read-only attribute set, CanWriteFile must say no and the atomic write must fail,
    // leaving "kept" as the file's contents.
    EXPECT_FALSE(CanWriteFile(readOnly));
    EXPECT_FALSE(WriteFileAtomically(readOnly, "lost"));
    EXPECT_EQ(ReadWholeFile(readOnly, content), ReadResult::Ok);
    EXPECT_EQ(content, "kept");
    // The read-only file stands where a folder of the tree would have to be created, so the tree
    // cannot be made.
    EXPECT_FALSE(CreateFolderTree(readOnly + "/below", 0700)) << "a file in the way";
    EXPECT_EQ(CreateFolder(scratch.Path(), 0700), FolderCreation::AlreadyThere);
    EXPECT_EQ(CreateFolder(scratch / "无/无", 0700), FolderCreation::Failed);
    EXPECT_EQ(KindOfPath(scratch / "无", LinkHandling::Follow), PathKind::Missing);
    EXPECT_EQ(ResolvePath(scratch / "无"), "");
    // Nothing but the two files is left: no temporary file of a failed write.
    std::vector<std::string> names;
    // The callback returns true for every name, which keeps it, so this call removes nothing and
    // only collects the names that are present.
    RemoveFolderContents(scratch.Path(), [&](const std::string& name) {
        names.push_back(name);
        return true;
    });
    EXPECT_EQ(names, std::vector<std::string>{"只读.txt"});
}

TEST_F(WinFiles, ClearingAFolderKeepsWhatItIsToldToAndTheFolderItself)
{
    ASSERT_TRUE(CreateFolderTree(scratch / "缓存/子/孙", 0700));
    ASSERT_TRUE(PutFile(scratch / "缓存/只读", "r"));
    ::SetFileAttributesW(WidePath(scratch / "缓存/只读").c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(PutFile(scratch / "缓存/子/孙/文件", "f"));
    ASSERT_TRUE(PutFile(scratch / "缓存/子/desktop.ini", "keep"));
    ASSERT_TRUE(PutFile(scratch / "缓存/DESKTOP.INI", "keep"));
    // The keep test ignores case, so both "desktop.ini" and "DESKTOP.INI" survive. The subfolder
    // holding a kept file stays, while the grandchild folder and the read-only file are removed.
    const auto keepDesktopIni = [](const std::string& name) { return ::_stricmp(name.c_str(), "desktop.ini") == 0; };
    EXPECT_TRUE(RemoveFolderContents(scratch / "缓存", keepDesktopIni));
    EXPECT_TRUE(PathExists(scratch / "缓存/DESKTOP.INI"));
    EXPECT_TRUE(PathExists(scratch / "缓存/子/desktop.ini"));
    EXPECT_FALSE(PathExists(scratch / "缓存/子/孙"));
    EXPECT_FALSE(PathExists(scratch / "缓存/只读"));
    // A null keep callback removes everything below the folder, leaving it empty so
    // RemoveEmptyFolder can take it next.
    EXPECT_TRUE(RemoveFolderContents(scratch / "缓存", nullptr));
    EXPECT_TRUE(RemoveEmptyFolder(scratch / "缓存"));
    // Once the folder itself is gone, clearing it reports failure.
    EXPECT_FALSE(RemoveFolderContents(scratch / "缓存", nullptr)) << "gone";
}

TEST_F(WinFiles, SingleEntriesGoOnlyAsTheirKind)
{
    ASSERT_TRUE(CreateFolderTree(scratch / "夹", 0700));
    ASSERT_TRUE(PutFile(scratch / "夹/文件", "x"));
    // Each removal refuses the other kind: a folder with a file in it is neither removed as an
    // empty folder nor as a file.
    EXPECT_FALSE(RemoveEmptyFolder(scratch / "夹")) << "not empty";
    EXPECT_FALSE(RemoveFileOrLink(scratch / "夹")) << "a folder";
    ::SetFileAttributesW(WidePath(scratch / "夹/文件").c_str(), FILE_ATTRIBUTE_READONLY);
    // The read-only attribute does not stop RemoveFileOrLink; removing the same path again reports
    // false.
    EXPECT_TRUE(RemoveFileOrLink(scratch / "夹/文件"));
    EXPECT_FALSE(RemoveFileOrLink(scratch / "夹/文件")) << "already gone";
    EXPECT_TRUE(RemoveEmptyFolder(scratch / "夹"));
}

TEST_F(WinFiles, AStagedFileAppearsWholeOrNotAtAll)
{
    const std::string target = scratch / "插件.dll";
    {
        // The trailing "\" names the folder the staged file is made in. This first staged file
        // goes out of scope without Finish or Place, so nothing may appear at the target.
        const auto staged = CreateStagedFile(scratch.Path() + "\\");
        ASSERT_TRUE(staged);
        ASSERT_TRUE(staged->Write("part"));
    }
    EXPECT_FALSE(PathExists(target));
    const auto staged = CreateStagedFile(scratch.Path() + "\\");
    ASSERT_TRUE(staged);
    ASSERT_TRUE(staged->Write("whole"));
    // A file already at the target checks that Place replaces it.
    ASSERT_TRUE(PutFile(target, "old"));
    // Mode 0444 has no owner write bit, which on Windows shows as the read-only attribute checked
    // below.
    ASSERT_TRUE(staged->Finish({}, 0444));
    ASSERT_TRUE(staged->Place(target));
    std::string content;
    ASSERT_EQ(ReadWholeFile(target, content), ReadResult::Ok);
    EXPECT_EQ(content, "whole");
    EXPECT_NE(AttributesOf(target) & FILE_ATTRIBUTE_READONLY, 0u) << "no owner write bit";
    std::vector<std::string> names;
    RemoveFolderContents(scratch.Path(), [&](const std::string& name) {
        names.push_back(name);
        return true;
    });
    EXPECT_EQ(names, std::vector<std::string>{"插件.dll"}) << "no temporary file is left";
}

TEST_F(WinFiles, AnInstalledCopyIsNeverReplaced)
{
    const std::string from = scratch / "安装.exe";
    const std::string to = scratch / "程序.exe";
    ASSERT_TRUE(PutFile(from, "program"));
    // The first copy creates the target; the second must fail rather than overwrite it, so the
    // target still reads "program".
    ASSERT_TRUE(CopyExecutableWithoutReplacing(from, to));
    ASSERT_TRUE(PutFile(from, "newer"));
    EXPECT_FALSE(CopyExecutableWithoutReplacing(from, to));
    std::string content;
    ASSERT_EQ(ReadWholeFile(to, content), ReadResult::Ok);
    EXPECT_EQ(content, "program");
    // A missing source fails and leaves no empty file at the target.
    EXPECT_FALSE(CopyExecutableWithoutReplacing(scratch / "无.exe", scratch / "新.exe"));
    EXPECT_FALSE(PathExists(scratch / "新.exe"));
    EXPECT_TRUE(MakeExecutable(to));
}

TEST(WinProgramFile, IsThisTestProgram)
{
    // The running test binary's own path, so its file name and existence can be checked; an empty
    // path must not count as existing.
    const std::string path = GetProgramPath();
    EXPECT_TRUE(path.ends_with("test_systemwin.exe")) << path;
    EXPECT_TRUE(PathExists(path));
    EXPECT_FALSE(PathExists(""));
    EXPECT_FALSE(CurrentFolder().empty());
}

}  // namespace
}  // namespace velmoor::test
