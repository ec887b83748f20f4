/*
 * Checks that CreateFolderTree makes every missing folder on a path with the requested
 * permissions. It accepts an existing folder and a trailing slash, and it refuses a file in the
 * way, a path below a file, and an empty path.
 */
#include "system/Folders.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/ScratchFolder.h"

namespace velmoor {
namespace {

// Only the rwx bits are compared, so file type bits from stat are dropped.
constexpr unsigned kModeBits = 0777;

unsigned ModeOf(const std::filesystem::path& path)
{
    struct stat info {};
    // A failed stat yields 0, which matches no expected mode, so a missing folder fails the check.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & kModeBits : 0;
}

TEST(Folders, CreatesEveryMissingFolderWithThePermissionsAsked)
{
    test::ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    // The permissions asked for are what the folders get under the usual mask.
    const mode_t oldMask = ::umask(022);
    // This file stands in the way for the "a file in the way" and "below a file" cases.
    std::ofstream(scratch.Path() / "file") << "x";
    const struct {
        const char* what;
        std::string path;
        unsigned permissions;
        bool created;
    } cases[] = {
        {"nested, private", (scratch.Path() / "a/b/c").string(), 0700, true},
        {"nested, shared", (scratch.Path() / "s/t").string(), 0755, true},
        {"with a final slash", (scratch.Path() / "u/v/").string(), 0755, true},
        {"already there", scratch.Path().string(), 0700, true},
        {"a file in the way", (scratch.Path() / "file").string(), 0700, false},
        {"below a file", (scratch.Path() / "file/x").string(), 0700, false},
        {"no path", "", 0700, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateFolderTree(c.path, c.permissions), c.created) << c.what;
    // The intermediate folder "a" must get 0700 as well, not only the last folder.
    EXPECT_EQ(ModeOf(scratch.Path() / "a"), 0700u) << "folders above take the permissions too";
    EXPECT_EQ(ModeOf(scratch.Path() / "a/b/c"), 0700u);
    EXPECT_EQ(ModeOf(scratch.Path() / "s/t"), 0755u);
    ::umask(oldMask);
}

}  // namespace
}  // namespace velmoor
