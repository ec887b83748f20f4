/*
 * Checks the path-splitting and joining helpers against the path syntax of the system the build
 * targets, using one table per system. Each split case fixes IsAbsolutePath, BaseName, FolderOf
 * and ParentOf for one path. Each join case fixes JoinPath and WithTrailingSeparator, then checks
 * that the joined path splits back into its parts.
 */
#include "support/PathText.h"
#include "system/PathSyntax.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmoor {
namespace {

// The build's system decides which table applies: each system has its own path syntax.
bool IsWindowsSyntax()
{
    // The separator PathSeparator reports decides the table, so only one table runs in any build.
    return PathSeparator() == '\\';
}

// folderOf keeps the trailing separator and parentOf drops it, and parentOf is empty right below a
// root: "/prog" gives folderOf "/" and parentOf "".
struct SplitCase {
    const char* name;
    std::string path;
    bool absolute;
    std::string baseName;
    std::string folderOf;
    std::string parentOf;
};

// Cases print by their names.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << c.name;
}

// On POSIX only '/' separates, so a backslash stays part of a name, and a leading double slash is
// absolute with its last component still split off.
const std::vector<SplitCase> kPosixSplits = {
    {"ProgramPath", "/usr/bin/prog", true, "prog", "/usr/bin/", "/usr/bin"},
    {"BelowRoot", "/prog", true, "prog", "/", ""},
    {"Root", "/", true, "", "/", ""},
    {"TrailingSeparator", "/a/b/", true, "", "/a/b/", "/a/b"},
    {"Relative", "rel/x", false, "x", "rel/", "rel"},
    {"BareName", "name", false, "name", "", ""},
    {"Empty", "", false, "", "", ""},
    {"BackslashIsPartOfAName", "C:\\x\\y", false, "C:\\x\\y", "", ""},
    {"DoubleSlash", "//server/share", true, "share", "//server/", "//server"},
};

// Both separators work here. Absolute needs a drive letter plus separator or two leading
// backslashes, so "C:prog.exe" and "\prog.exe" are relative, and a digit before the colon is no
// drive. Paths directly inside a share, or the share alone, have an empty parentOf.
const std::vector<SplitCase> kWindowsSplits = {
    {"ProgramPath", "C:\\users\\me\\AppData\\Roaming\\gamenest\\vuvedaredod\\vuvedaredod.exe", true,
     "vuvedaredod.exe", "C:\\users\\me\\AppData\\Roaming\\gamenest\\vuvedaredod\\",
     "C:\\users\\me\\AppData\\Roaming\\gamenest\\vuvedaredod"},
    {"AtDriveRoot", "C:\\prog.exe", true, "prog.exe", "C:\\", ""},
    {"DriveRoot", "c:\\", true, "", "c:\\", ""},
    {"ForwardSlashes", "D:/games/x.exe", true, "x.exe", "D:/games/", "D:/games"},
    {"MixedSeparators", "mixed/dir\\f", false, "f", "mixed/dir\\", "mixed/dir"},
    {"DriveCurrentFolder", "C:prog.exe", false, "C:prog.exe", "", ""},
    {"CurrentDriveRoot", "\\prog.exe", false, "prog.exe", "\\", ""},
    {"NotADriveLetter", "1:\\x", false, "x", "1:\\", "1:"},
    {"NetworkPath", "\\\\server\\share\\dir\\f.txt", true, "f.txt", "\\\\server\\share\\dir\\",
     "\\\\server\\share\\dir"},
    {"NetworkShareRoot", "\\\\server\\share\\f.txt", true, "f.txt", "\\\\server\\share\\", ""},
    {"NetworkShareAlone", "\\\\server\\share", true, "share", "\\\\server\\", ""},
    {"BareName", "name", false, "name", "", ""},
    {"Empty", "", false, "", "", ""},
};

class PathSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplitTest, FindsRootAndLastPart)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute);
    EXPECT_EQ(BaseName(c.path), c.baseName);
    EXPECT_EQ(FolderOf(c.path), c.folderOf);
    EXPECT_EQ(ParentOf(c.path), c.parentOf);
}

INSTANTIATE_TEST_SUITE_P(SystemSyntax, PathSplitTest,
                         ::testing::ValuesIn(IsWindowsSyntax() ? kWindowsSplits : kPosixSplits),
                         [](const auto& info) { return std::string(info.param.name); });

// joined is empty whenever folder is empty, so an unknown folder never turns the part into a
// relative path.
struct JoinCase {
    const char* name;
    std::string folder;
    std::string part;
    std::string joined;
    std::string withTrailing;  // WithTrailingSeparator(folder)
};

// Cases print by their names.
void PrintTo(const JoinCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<JoinCase> kPosixJoins = {
    {"Folder", "/h/.local/share", "gamenest", "/h/.local/share/gamenest", "/h/.local/share/"},
    {"FolderWithSeparator", "/a/", "b", "/a/b", "/a/"},
    {"Root", "/", "b", "/b", "/"},
    {"Relative", "rel", "b", "rel/b", "rel/"},
    {"UnknownFolder", "", "b", "", ""},
};

const std::vector<JoinCase> kWindowsJoins = {
    {"Folder", "C:\\users\\me\\AppData\\Roaming", "gamenest", "C:\\users\\me\\AppData\\Roaming\\gamenest",
     "C:\\users\\me\\AppData\\Roaming\\"},
    {"DriveRoot", "C:\\", "x", "C:\\x", "C:\\"},
    {"FolderWithSlash", "C:/a/", "b", "C:/a/b", "C:/a/"},
    {"NetworkShare", "\\\\server\\share", "f", "\\\\server\\share\\f", "\\\\server\\share\\"},
    {"UnknownFolder", "", "b", "", ""},
};

class PathJoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(PathJoinTest, PutsOneSeparatorBetween)
{
    const JoinCase& c = GetParam();
    EXPECT_EQ(JoinPath(c.folder, c.part), c.joined);
    EXPECT_EQ(WithTrailingSeparator(c.folder), c.withTrailing);
    // What is joined splits back into its parts.
    if (!c.folder.empty()) {
        EXPECT_EQ(BaseName(c.joined), c.part);
        EXPECT_EQ(FolderOf(c.joined), c.withTrailing);
    }
}

INSTANTIATE_TEST_SUITE_P(SystemSyntax, PathJoinTest,
                         ::testing::ValuesIn(IsWindowsSyntax() ? kWindowsJoins : kPosixJoins),
                         [](const auto& info) { return std::string(info.param.name); });

// Archive paths use '/', which is rewritten only for Windows syntax; names without separators and
// the empty string pass through unchanged.
TEST(SystemSeparators, ReplaceTheArchiveSeparator)
{
    const std::string expected = IsWindowsSyntax() ? "plugin\\sub\\a.dll" : "plugin/sub/a.dll";
    EXPECT_EQ(WithSystemSeparators("plugin/sub/a.dll"), expected);
    EXPECT_EQ(WithSystemSeparators("a.dll"), "a.dll");
    EXPECT_EQ(WithSystemSeparators(""), "");
}

}  // namespace
}  // namespace velmoor
