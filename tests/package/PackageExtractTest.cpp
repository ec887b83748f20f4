/*
 * Tests extracting a zip package into a program folder, both whole through ExtractPackage and
 * entry by entry through the reading layer, which is opened, given a base folder, read and
 * extracted item by item, then closed. Each test builds an archive with WriteTestArchive in a
 * fresh scratch folder and sometimes damages it. It then checks the files that result, their times
 * and mode bits, each entry's result and the job's final state.
 */
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "TestArchive.h"
#include "common/FileText.h"
#include "common/ScopedEnv.h"
#include "common/ScratchFolder.h"
#include "support/ExtractPackage.h"

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;

// Every path below `folder`, relative to it; links are listed, not followed.
std::set<std::string> Tree(const fs::path& folder)
{
    // The error_code overloads make an absent folder give an empty set. Directory links are not
    // descended, so "through" is listed but nothing it points at.
    std::set<std::string> paths;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
         it.increment(error))
        paths.insert(it->path().lexically_relative(folder).string());
    return paths;
}

struct stat StatOf(const fs::path& path)
{
    // lstat describes a link itself, not its target; on failure the zeroed struct comes back.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

void WriteText(const fs::path& path, const std::string& text)
{
    // Binary mode writes the bytes unchanged; an existing file is truncated.
    std::ofstream(path, std::ios::binary) << text;
}

// Deterministic pseudo-random bytes: a linear congruential step from a fixed seed, keeping the top
// eight bits of each state.
std::string Noise(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The extraction cannot read an entry with a password and reports kPackageNeedsPassword for it.
TestEntry Encrypted(const std::string& name, const std::string& content)
{
    TestEntry entry(name, content);
    entry.password = "word";
    return entry;
}

class PackageExtraction : public ::testing::Test {
protected:
    // An empty scratch path would turn program and archive into relative names, so the test stops
    // before writing anything.
    void SetUp() override { ASSERT_FALSE(scratch.Path().empty()); }

    // The folder is passed on with a trailing "/".
    std::string Folder() const { return program.string() + "/"; }

    bool Extract() { return ExtractPackage(Folder(), archive.string(), job); }

    // Extracts entry by entry through the reading layer, as the extraction does, and returns
    // each entry's item name and result.
    std::vector<std::pair<std::string, PackageResult>> ExtractEach()
    {
        std::vector<std::pair<std::string, PackageResult>> results;
        fs::create_directories(program);
        std::unique_ptr<PackageHandle> handle = OpenPackage(archive.string());
        if (handle == nullptr)
            return results;
        EXPECT_EQ(SetPackageBaseFolder(handle.get(), Folder()), kPackageOk);
        PackageItem item;
        // Index -1 asks for a summary item whose index is the entry count, which bounds the loop;
        // two entries give 2.
        EXPECT_EQ(GetPackageItem(handle.get(), -1, item), kPackageOk);
        for (int index = 0; index < item.index; ++index) {
            PackageItem entry;
            const PackageResult read = GetPackageItem(handle.get(), index, entry);
            // A failed read becomes that entry's result and its extraction is skipped; the loop
            // still goes on to the next index.
            results.emplace_back(entry.name, read != kPackageOk ? read : ExtractPackageItem(handle.get(), index, entry.name));
        }
        EXPECT_EQ(ClosePackage(handle), kPackageOk);
        return results;
    }

    ScratchFolder scratch{"velmoor-package"};
    fs::path program = scratch.Path() / "program";
    fs::path archive = scratch.Path() / "main.zip";
    // Extract fills this with the whole run's final result and handle.
    PackageJob job;
};

TEST_F(PackageExtraction, FilesArriveWithTheirStoredTimesAndReplaceOlderReadOnlyCopies)
{
    const std::int32_t written = 1600000000;
    const std::int32_t accessed = 1600000500;
    TestEntry chat{"libSupportChat.so", "chat library"};
    chat.extra = ExtendedTimestamp(0x03, {written, accessed});
    ASSERT_TRUE(WriteTestArchive(archive, {chat, {"libSupportUtil.so", "util library"}}));
    fs::create_directories(program);
    // The older copy is longer and read-only; the extraction must replace it, keeping neither its
    // extra bytes nor its mode.
    WriteText(program / "libSupportChat.so", "an older copy that is longer than the new one");
    ::chmod((program / "libSupportChat.so").c_str(), 0444);

    ASSERT_TRUE(Extract());
    EXPECT_EQ(job.result, kPackageOk);
    EXPECT_EQ(job.handle, nullptr) << "closed at the end";
    const struct stat info = StatOf(program / "libSupportChat.so");  // before reading moves the access time
    EXPECT_EQ(info.st_mtime, written);
    EXPECT_EQ(info.st_atime, accessed);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "the archive attribute alone: an ordinary writable file";
    EXPECT_EQ(ReadFileText(program / "libSupportChat.so"), "chat library");
    EXPECT_EQ(ReadFileText(program / "libSupportUtil.so"), "util library");
    EXPECT_EQ(CountEntries(program), 2u) << "no temporary file is left behind";
}

TEST_F(PackageExtraction, DosTimeIsLocalTimeAndACentralTimestampCarriesOnlyTheWriteTime)
{
    // Declared before zone so it is destroyed after it; tzset then reloads the zone from the
    // restored TZ.
    struct ZoneReset {
        ~ZoneReset() { ::tzset(); }
    } reset;
    ScopedEnv zone("TZ", "CST-8");  // eight hours east of UTC, no daylight saving
    ::tzset();
    TestEntry plain{"plain.so", "a"};
    // As a central header writes it: the flags announce three times, only the first follows.
    TestEntry central{"central.so", "b"};
    // Flag 0x07 announces write, access and creation times, but only the write time follows. The
    // extraction must take just that and leave the access time to the DOS time.
    central.extra = ExtendedTimestamp(0x07, {1500000000});
    ASSERT_TRUE(WriteTestArchive(archive, {plain, central}));
    ASSERT_TRUE(Extract());
    std::tm utc{};  // the entries' DOS time, 2021-03-04 05:06:08, read as UTC
    utc.tm_year = 121;
    utc.tm_mon = 2;
    utc.tm_mday = 4;
    utc.tm_hour = 5;
    utc.tm_min = 6;
    utc.tm_sec = 8;
    // In CST-8, local time runs eight hours ahead of UTC. The DOS fields read as local therefore
    // mark an instant 8 × 3600 seconds before the same fields read as UTC.
    const std::time_t dosTimeInUtc = ::timegm(&utc) - 8 * 3600;
    const struct stat plainInfo = StatOf(program / "plain.so");
    const struct stat centralInfo = StatOf(program / "central.so");
    EXPECT_EQ(plainInfo.st_mtime, dosTimeInUtc);
    EXPECT_EQ(plainInfo.st_atime, dosTimeInUtc);
    EXPECT_EQ(centralInfo.st_mtime, 1500000000);
    EXPECT_EQ(centralInfo.st_atime, dosTimeInUtc) << "no access time was stored";
}

TEST_F(PackageExtraction, AttributesDecideTheModeBits)
{
    // host is the zip "made by" system and external the external attributes; attributes is what
    // GetPackageItem reports, and mode is the permission bits the file gets. The DOS read-only bit
    // ends as 0444, hidden changes nothing, and an executable Unix mode is kept.
    const struct {
        const char* name;
        unsigned host;
        std::uint32_t external;
        DWORD attributes;
        unsigned mode;
    } cases[] = {
        {"dos-archive.so", 0, 0x20, kFileAttributeArchive, 0644},
        {"dos-readonly.so", 0, 0x21, kFileAttributeArchive | kFileAttributeReadOnly, 0444},
        {"dos-hidden.so", 11, 0x22, kFileAttributeArchive | kFileAttributeHidden, 0644},
        {"unix-plain.so", 3, UnixAttributes(0100644), kFileAttributeArchive, 0644},
        {"unix-readonly.so", 3, UnixAttributes(0100444), kFileAttributeArchive | kFileAttributeReadOnly, 0444},
        {"unix-program", 3, UnixAttributes(0100755), kFileAttributeArchive, 0755},
    };
    std::vector<TestEntry> entries;
    for (const auto& c : cases) {
        TestEntry& entry = entries.emplace_back(c.name, c.name);
        entry.host = c.host;
        entry.externalAttributes = c.external;
    }
    ASSERT_TRUE(WriteTestArchive(archive, entries));
    std::unique_ptr<PackageHandle> handle = OpenPackage(archive.string());
    ASSERT_NE(handle, nullptr);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        PackageItem item;
        ASSERT_EQ(GetPackageItem(handle.get(), i, item), kPackageOk);
        EXPECT_EQ(item.attributes, cases[i].attributes) << cases[i].name;
    }
    // Closed before Extract opens the same archive again.
    ClosePackage(handle);

    ASSERT_TRUE(Extract());
    for (const auto& c : cases)
        EXPECT_EQ(StatOf(program / c.name).st_mode & 07777, c.mode) << c.name;
}

TEST_F(PackageExtraction, NamesThatClimbOutLandNowhereAndTheOthersLandInside)
{
    const fs::path outside = scratch.Path() / "outside";
    fs::create_directories(outside);
    fs::create_directories(program);
    // "through" leads to a folder outside and planted.so to a file outside, so an entry that
    // followed either link would write outside program.
    fs::create_directory_symlink(outside, program / "through");
    std::ofstream(outside / "victim") << "not to be touched";
    fs::create_symlink(outside / "victim", program / "planted.so");
    // item is the name GetPackageItem reports after leading drive letters and slashes and in-range
    // ".." segments are removed. A name that still climbs, or passes through the "through" link,
    // is refused.
    const struct {
        const char* entry;
        const char* item;  // the name after sanitising
        PackageResult result;
    } cases[] = {
        {"good1.so", "good1.so", kPackageOk},
        {"../escape1.so", "../escape1.so", kPackageBadArguments},
        {"..\\escape2.so", "..\\escape2.so", kPackageBadArguments},
        {"a/../../escape3.so", "../escape3.so", kPackageBadArguments},
        {"sub\\..\\..\\escape4.so", "..\\escape4.so", kPackageBadArguments},
        {"C:../escape5.so", "../escape5.so", kPackageBadArguments},
        {"dir/..", "dir/..", kPackageBadArguments},
        {"through/escape6.so", "through/escape6.so", kPackageBadArguments},
        {"/abs/inside1.so", "abs/inside1.so", kPackageOk},
        {"C:\\Windows\\inside2.so", "Windows\\inside2.so", kPackageOk},
        {"//\\\\server/inside3.so", "server/inside3.so", kPackageOk},
        {"lib/../inside4.so", "inside4.so", kPackageOk},
        {"dir/nested/good2.so", "dir/nested/good2.so", kPackageOk},
        {"planted.so", "planted.so", kPackageOk},
    };
    std::vector<TestEntry> entries;
    for (const auto& c : cases)
        entries.push_back({c.entry, c.entry});
    // A symbolic-link entry: Unix mode 0120777, with the target path as content. It must be
    // refused, not created.
    TestEntry link("link.so", "../outside/linked.so");
    link.host = 3;
    link.externalAttributes = UnixAttributes(0120777);
    entries.push_back(link);
    // A plain entry after all the refused ones shows that a refusal does not end the run.
    entries.push_back({"last.so", "last"});
    ASSERT_TRUE(WriteTestArchive(archive, entries));

    const auto results = ExtractEach();
    ASSERT_EQ(results.size(), entries.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(results[i].first, cases[i].item) << cases[i].entry;
        EXPECT_EQ(results[i].second, cases[i].result) << cases[i].entry;
    }
    // The cases are followed by link.so and then last.so, so the last two results belong to them.
    EXPECT_EQ(results[std::size(cases)].second, kPackageBadArguments) << "a symbolic-link entry";
    EXPECT_EQ(results.back().second, kPackageOk);

    const std::set<std::string> inside = {"good1.so", "through", "abs", "abs/inside1.so", "Windows",
                                          "Windows/inside2.so", "server", "server/inside3.so", "inside4.so",
                                          "dir", "dir/nested", "dir/nested/good2.so", "planted.so", "last.so"};
    EXPECT_EQ(Tree(program), inside);
    EXPECT_EQ(Tree(outside), std::set<std::string>{"victim"});
    EXPECT_EQ(ReadFileText(outside / "victim"), "not to be touched");
    EXPECT_FALSE(fs::is_symlink(program / "planted.so")) << "a link at an entry's name is replaced, not followed";
    EXPECT_EQ(Tree(scratch.Path()).size(), inside.size() + 4) << "program, outside, victim and the archive, nothing else";
    EXPECT_EQ(ReadFileText(program / "Windows/inside2.so"), "C:\\Windows\\inside2.so");
}

TEST_F(PackageExtraction, EntriesPastTheSizeBoundsLeaveNothingAndTheRestExtract)
{
    // Eight MiB of zeros take little room stored but inflate far past the declared 1000 bytes;
    // this ends in kPackageInflateFailed.
    TestEntry bomb("bomb.so", std::string(8 << 20, '\0'));
    bomb.declaredSize = 1000;  // inflates far past what it declares
    TestEntry huge{"huge.so", "tiny"};
    // One byte over the per-entry limit by its declared size alone, so it is refused although its
    // data is four bytes.
    huge.declaredSize = PackageHandle::kMaxEntryBytes + 1;
    ASSERT_TRUE(WriteTestArchive(archive, {bomb, huge, {"after.so", "fine"}}));

    const auto results = ExtractEach();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].second, kPackageInflateFailed);
    EXPECT_EQ(results[1].second, kPackageWriteFailed);
    EXPECT_EQ(results[2].second, kPackageOk);
    // Neither refused entry leaves a file, whole or partial.
    EXPECT_EQ(Tree(program), std::set<std::string>{"after.so"});
}

TEST_F(PackageExtraction, AnEntryThatFailsKeepsTheOlderCopyWhole)
{
    const std::string name = "libSupportChat.so";
    ASSERT_TRUE(WriteTestArchive(archive, {{name, Noise(64 << 10)},
                                           Encrypted("secret.so", "hidden"),
                                           {"after.so", "fine"}}));
    // Damages the first entry's stored data so that it no longer inflates.
    ASSERT_TRUE(CorruptFirstEntryData(archive, name.size()));
    fs::create_directories(program);
    // The failed entry must leave this copy byte for byte.
    WriteText(program / name, "the older copy");

    const auto results = ExtractEach();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].second, kPackageInflateFailed);
    EXPECT_EQ(results[1].second, kPackageNeedsPassword);
    EXPECT_EQ(results[2].second, kPackageOk);
    EXPECT_EQ(ReadFileText(program / name), "the older copy");
    EXPECT_EQ(Tree(program), (std::set<std::string>{name, "after.so"})) << "no temporary file is left behind";
}

TEST_F(PackageExtraction, ACorruptCentralHeaderStopsOnlyTheEntriesFromThereOn)
{
    ASSERT_TRUE(WriteTestArchive(archive, {{"first.so", "1"},
                                           {"second.so", "2"},
                                           {"third.so", "3"}}));
    // Damages the central header of the second entry, counting from zero. The first entry still
    // extracts; the rest do not.
    ASSERT_TRUE(CorruptCentralHeader(archive, 1));
    ASSERT_TRUE(Extract()) << "every entry was tried";
    // Extract returned true, yet the job keeps kPackageCorrupt.
    EXPECT_EQ(job.result, kPackageCorrupt);
    EXPECT_EQ(Tree(program), std::set<std::string>{"first.so"});
}

TEST_F(PackageExtraction, AnArchiveThatCannotBeOpenedExtractsNothing)
{
    ASSERT_TRUE(WriteTestArchive(archive, {{"first.so", Noise(4096)}}));
    const std::string whole = ReadFileText(archive);
    // "no end record" drops the last 22 bytes, the size of a zip end-of-central-directory record
    // without a comment.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a zip", Noise(4096)},
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"no end record", whole.substr(0, whole.size() - 22)},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same archive and uses a fresh job, so no case sees another's
        // result.
        WriteText(archive, c.bytes);
        PackageJob attempt;
        EXPECT_FALSE(ExtractPackage(Folder(), archive.string(), attempt)) << c.what;
        EXPECT_EQ(attempt.result, kPackageOpenFailed) << c.what;
        EXPECT_EQ(attempt.handle, nullptr) << c.what;
        // Opening fails before the program folder would be created.
        EXPECT_TRUE(Tree(program).empty()) << c.what;
    }
}

TEST_F(PackageExtraction, AMissingFolderIsCreatedLevelByLevelAndFolderEntriesAreMade)
{
    // A folder entry: a name ending in "/" with the directory attribute.
    TestEntry folder{"docs/", ""};
    folder.externalAttributes = kFileAttributeDirectory;
    ASSERT_TRUE(WriteTestArchive(archive, {folder, {"docs/read.me", "text"}}));
    // Two levels below program that do not exist yet; Folder and Tree now use this path.
    program = program / "a" / "b";
    ASSERT_TRUE(Extract());
    EXPECT_EQ(Tree(program), (std::set<std::string>{"docs", "docs/read.me"}));
}

TEST_F(PackageExtraction, MissingArgumentsOrArchiveDoNothing)
{
    const std::string folder = Folder();
    const std::string path = archive.string();
    // "no archive file" passes a valid path where nothing has been written.
    const struct {
        const char* what;
        std::string folder;
        std::string archive;
    } cases[] = {{"no folder", "", path}, {"no archive path", folder, ""}, {"no archive file", folder, path}};
    for (const auto& c : cases) {
        EXPECT_FALSE(ExtractPackage(c.folder, c.archive, job)) << c.what;
        // Not even the program folder may appear when an argument or the archive is missing.
        EXPECT_FALSE(fs::exists(program)) << c.what;
    }
}

TEST_F(PackageExtraction, TheReadingLayerChecksItsArguments)
{
    // No archive has been written yet, so opening fails and becomes the last result.
    EXPECT_EQ(OpenPackage(archive.string()), nullptr);
    EXPECT_EQ(GetLastPackageResult(), kPackageOpenFailed);
    PackageItem item;
    EXPECT_EQ(GetPackageItem(nullptr, 0, item), kPackageBadArguments);
    EXPECT_EQ(ExtractPackageItem(nullptr, 0, "x"), kPackageBadArguments);
    std::unique_ptr<PackageHandle> none;
    EXPECT_EQ(ClosePackage(none), kPackageBadArguments);
    // A failing ClosePackage on an empty handle also sets the last result.
    EXPECT_EQ(GetLastPackageResult(), kPackageBadArguments);

    TestEntry entry("only.so", "1");
    entry.extra = ExtendedTimestamp(0x01, {1500000000});
    ASSERT_TRUE(WriteTestArchive(archive, {entry, {"two.so", "2"}}));
    std::unique_ptr<PackageHandle> handle = OpenPackage(archive.string());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(SetPackageBaseFolder(handle.get(), ""), kPackageBadArguments) << "it would be the root folder";
    ASSERT_EQ(GetPackageItem(handle.get(), 0, item), kPackageOk);
    // The summary item carries only the count; name, attributes, time and size are cleared.
    ASSERT_EQ(GetPackageItem(handle.get(), -1, item), kPackageOk);
    EXPECT_EQ(item.index, 2);
    EXPECT_TRUE(item.name.empty());
    EXPECT_EQ(item.attributes, 0u);
    EXPECT_EQ(item.writeTime, 0u);
    EXPECT_EQ(item.uncompressedSize, 0);
    // The valid indexes are -1 and 0 to count-1.
    for (int index : {-2, 2})
        EXPECT_EQ(GetPackageItem(handle.get(), index, item), kPackageBadArguments) << index;
    // An absolute target name is refused even with a valid index.
    EXPECT_EQ(ExtractPackageItem(handle.get(), 0, "/etc/absolute.so"), kPackageBadArguments);
    // Moving backwards starts again from the first entry.
    ASSERT_EQ(GetPackageItem(handle.get(), 1, item), kPackageOk);
    ASSERT_EQ(GetPackageItem(handle.get(), 0, item), kPackageOk);
    EXPECT_EQ(item.name, "only.so");
    // The time comes from the extended timestamp, which holds only the write time (flag 0x01),
    // converted by PackageTimeFromUnix.
    EXPECT_EQ(item.writeTime, PackageTimeFromUnix(1500000000));
    EXPECT_EQ(item.uncompressedSize, 1);
    EXPECT_EQ(ClosePackage(handle), kPackageOk);
    // A successful close resets the caller's handle.
    EXPECT_EQ(handle, nullptr);
}

}  // namespace
}  // namespace velmoor::test
