/*
 * Tests the file helpers: atomic overwrites, reading a whole file with the reason it failed, and
 * placing a new file without writing through whatever stood at the name. Each test gets its own
 * scratch folder. Each test also counts the folder's entries afterwards, to prove that no
 * temporary file was left behind by a success or a failure.
 */
#include "system/FileContents.h"

#include <gtest/gtest.h>

#include "common/FileText.h"
#include "common/ScratchFolder.h"

#include <glib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace velmoor {
namespace {

namespace fs = std::filesystem;

class FileContentsTest : public ::testing::Test {
protected:
    // The tests need a real folder, so each test stops at once when the scratch path is empty.
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    static std::string Read(const fs::path& path)
    {
        return test::ReadFileText(path);
    }
    std::size_t EntryCount() const
    {
        return test::CountEntries(folder_);
    }

    test::ScratchFolder scratch_{"velmoor-atomic"};
    // This reference binds to scratch_'s path during construction, so scratch_ must stay declared
    // above it; swapping the two would bind to an object not yet built.
    const fs::path& folder_ = scratch_.Path();
};

TEST_F(FileContentsTest, ReplacementKeepsPermissionBits)
{
    const fs::path file = folder_ / "static.ini";
    // The temporary stream is closed at the end of the statement, so "old" is on disk before chmod
    // and the write.
    std::ofstream(file) << "old";
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(file.string(), "new"));
    EXPECT_EQ(Read(file), "new");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The 07777 mask also keeps the setuid, setgid and sticky bits, so any change to them would
    // show.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // One entry, the file itself, means the replacement left no temporary file beside it.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileContentsTest, LinkKeepsPointingAtTheReplacedFile)
{
    const fs::path target = folder_ / "real.ini";
    const fs::path link = folder_ / "link.ini";
    std::ofstream(target) << "old";
    fs::create_symlink(target, link);
    // The write goes through the link: the link stays a link and the target gets the new bytes,
    // leaving exactly two entries.
    ASSERT_TRUE(WriteFileAtomically(link.string(), "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(FileContentsTest, FailuresLeaveNoTrace)
{
    fs::create_directory(folder_ / "sub");
    EXPECT_FALSE(WriteFileAtomically((folder_ / "sub").string(), "x")) << "a folder is never replaced";
    EXPECT_TRUE(fs::is_directory(folder_ / "sub"));
    EXPECT_FALSE(WriteFileAtomically((folder_ / "missing/file").string(), "x"));
    EXPECT_FALSE(WriteFileAtomically("", "x"));
    // Only "sub" remains, so none of the three failures left a partial file.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileContentsTest, ReadTellsMissingFromUnreadable)
{
    const fs::path file = folder_ / "data";
    // The length constructor keeps the embedded zero byte, and the 0xFF byte checks that reading
    // is byte-exact.
    const std::string bytes("a\0b\xFF", 4);
    std::ofstream(file, std::ios::binary) << bytes;
    std::string content = "stale";
    EXPECT_EQ(ReadWholeFile(file.string(), content), ReadResult::Ok);
    EXPECT_EQ(content, bytes);
    EXPECT_EQ(ReadWholeFile((folder_ / "missing").string(), content), ReadResult::Missing);
    // A missing file also empties the output string rather than leaving the previous content.
    EXPECT_EQ(content, "");
    // A path below a regular file counts as missing, not unreadable.
    EXPECT_EQ(ReadWholeFile((folder_ / "data/below").string(), content), ReadResult::Missing);
    // Folders and endless devices such as /dev/zero are reported as unreadable rather than read.
    EXPECT_EQ(ReadWholeFile(folder_.string(), content), ReadResult::Unreadable);
    EXPECT_EQ(ReadWholeFile("/dev/zero", content), ReadResult::Unreadable) << "endless devices are not read";
}

TEST_F(FileContentsTest, ANewFileReplacesWhateverWasThereWithoutWritingThroughIt)
{
    const fs::path elsewhere = folder_ / "elsewhere";
    std::ofstream(elsewhere) << "keep";
    // The cases run in order in one folder, so each one that places a file adds an entry.
    const struct {
        const char* what;
        std::string name;
        bool link;  // a symbolic link to `elsewhere` stands at the name first
        bool placed;
    } cases[] = {
        {"nothing there", "new", false, true},
        {"a file", "elsewhere-copy", false, true},
        {"a link", "link", true, true},
        {"in a missing folder", "missing/new", false, false},
    };
    // The "a file" case needs an existing file with old content to replace.
    std::ofstream(folder_ / "elsewhere-copy") << "old";
    for (const auto& c : cases) {
        const fs::path path = folder_ / c.name;
        if (c.link)
            fs::create_symlink(elsewhere, path);
        EXPECT_EQ(ReplaceWithNewFile(path.string(), "new bytes"), c.placed) << c.what;
        if (c.placed) {
            // A link standing at the name is replaced by a plain file instead of being written
            // through.
            EXPECT_FALSE(fs::is_symlink(path)) << c.what;
            EXPECT_EQ(Read(path), "new bytes") << c.what;
        }
    }
    EXPECT_EQ(Read(elsewhere), "keep") << "the link's target is untouched";
    // The four entries are elsewhere, new, elsewhere-copy and the former link; the missing folder
    // was never created.
    EXPECT_EQ(EntryCount(), 4u) << "no temporary file is left behind";
    EXPECT_FALSE(ReplaceWithNewFile("", "x"));
}

}  // namespace
}  // namespace velmoor
