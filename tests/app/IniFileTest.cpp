/*
 * Tests CIniFile's static GetString, GetInt and WriteString on files in a scratch folder.
 * Parameterised suites fix the reading rules, the cut to the buffer, integer parsing, where a
 * write lands in the existing layout and which inputs a write refuses. The plain tests cover
 * missing, read-only, huge and binary files. Several write tests also count the folder's entries,
 * so a temporary file left behind shows up as a failure.
 */
#include "app/CIniFile.h"

#include "common/UnprivilegedRun.h"

#include <gtest/gtest.h>

#include "common/FileText.h"
#include "common/ScratchFolder.h"


#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace velmoor {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.empty());
        path_ = (folder_ / "static.ini").string();
    }
    // Some tests take rights from the folder; this gives the owner full rights again, and any
    // error is ignored.
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    }

    // Binary mode writes "\r\n", zero bytes and a BOM exactly as given.
    void Put(const std::string& content) const
    {
        std::ofstream(path_, std::ios::binary) << content;
    }
    std::string Contents() const
    {
        return test::ReadFileText(path_);
    }
    std::size_t EntryCount() const
    {
        return test::CountEntries(folder_);
    }

    test::ScratchFolder scratch_{"velmoor-ini"};
    // Refers to scratch_'s path, so it depends on scratch_ being declared, and therefore built,
    // before it.
    const fs::path& folder_ = scratch_.Path();
    std::string path_;
};

// --- Reading strings -------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string content;
    std::string section;
    std::string key;
    std::string expected;  // with the default "DEF" and a 260-character buffer
};

class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsTheValueOrTheDefault)
{
    Put(GetParam().content);
    EXPECT_EQ(CIniFile::GetString(path_, GetParam().section, GetParam().key, "DEF", 260), GetParam().expected);
}

// Names match without regard to case, and the first matching section and the first matching key
// win. Blanks around names and values are trimmed. An empty value comes back empty rather than as
// the default. The value runs from the first "=" to the end of the line. CRLF, a BOM and a missing
// final newline are accepted. A value holding invalid UTF-8 or a zero byte reads as the default,
// while garbage lines elsewhere are passed over.
INSTANTIATE_TEST_SUITE_P(
    Semantics, IniReadTest,
    ::testing::Values(
        ReadCase{"Plain", "[tavu]\nuid=123\n", "tavu", "uid", "123"},
        ReadCase{"NamesIgnoreCase", "[TaVu]\nUID=1\n", "tavu", "Uid", "1"},
        ReadCase{"FirstKeyWins", "[tavu]\na=1\nA=2\n", "tavu", "a", "1"},
        ReadCase{"FirstSectionWins", "[tavu]\na=1\n[TAVU]\nb=2\n", "tavu", "b", "DEF"},
        ReadCase{"NamesAndValueTrimmed", "  [ tavu ]  \n\t uid  =  12 3 \t\n", "tavu", "uid", "12 3"},
        ReadCase{"EmptyValueIsNotAbsent", "[tavu]\nhotkey=\n", "tavu", "hotkey", ""},
        ReadCase{"ValueMayHoldEquals", "[tavu]\nurl=a=b\n", "tavu", "url", "a=b"},
        ReadCase{"MissingSection", "[other]\nuid=1\n", "tavu", "uid", "DEF"},
        ReadCase{"MissingKey", "[tavu]\nstart=1\n", "tavu", "uid", "DEF"},
        ReadCase{"KeyOfAnotherSection", "[other]\nuid=1\n[tavu]\nx=2\n", "tavu", "uid", "DEF"},
        ReadCase{"KeyBeforeAnySection", "uid=1\n[tavu]\n", "tavu", "uid", "DEF"},
        ReadCase{"CommentIsNoKey", "[tavu]\n;uid=5\n", "tavu", "uid", "DEF"},
        ReadCase{"LineWithoutEqualsIsNoKey", "[tavu]\nuid\n", "tavu", "uid", "DEF"},
        ReadCase{"Crlf", "[tavu]\r\nuid=7\r\n", "tavu", "uid", "7"},
        ReadCase{"BomAndNoFinalNewline", "\xEF\xBB\xBF[tavu]\nuid=8", "tavu", "uid", "8"},
        ReadCase{"Utf8Value", "[tavu]\nhotName=中文\n", "tavu", "hotName", "中文"},
        ReadCase{"InvalidUtf8ValueReadsDefault", "[tavu]\nuid=a\xFF\xFE\n", "tavu", "uid", "DEF"},
        ReadCase{"ZeroByteInValueReadsDefault", "[tavu]\nuid=1\0002\n"s, "tavu", "uid", "DEF"},
        ReadCase{"BinaryGarbageAround", "\x01\x02\0\xFF[\n[tavu]\nuid=1\n\0\0\xFF\xFE"s, "tavu", "uid", "1"},
        ReadCase{"EmptyFile", "", "tavu", "uid", "DEF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither a missing file nor a folder in the file's place is an error: both give the default.
TEST_F(IniFileTest, MissingFileOrFolderReadsTheDefault)
{
    EXPECT_EQ(CIniFile::GetString(path_, "tavu", "uid", "DEF", 260), "DEF");
    EXPECT_EQ(CIniFile::GetInt(path_, "tavu", "start", -1), -1);
    EXPECT_EQ(CIniFile::GetString(folder_.string(), "tavu", "uid", "DEF", 260), "DEF");
}

struct CutCase {
    const char* name;
    std::string value;
    int bufferChars;
    std::string expected;
};

class IniCutTest : public IniFileTest, public ::testing::WithParamInterface<CutCase> {};

// The reading buffer holds N characters including the terminator: values and defaults alike
// come back with at most N-1 code points.
TEST_P(IniCutTest, CutsToTheBufferLessOne)
{
    Put("[tavu]\nv=" + GetParam().value + "\n");
    // The default is cut the same way: with the key absent, the value passed as the default comes
    // back shortened to the same length.
    EXPECT_EQ(CIniFile::GetString(path_, "tavu", "v", "", GetParam().bufferChars), GetParam().expected);
    EXPECT_EQ(CIniFile::GetString(path_, "tavu", "absent", GetParam().value, GetParam().bufferChars),
              GetParam().expected);
}

std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// 300 "x" into 260 characters give 259. "中" counts as one character although it takes three bytes.
// "ab中文" into 4 gives three code points, "ab中", and no byte of "文". Buffers of 1 and of 0 both
// give "".
INSTANTIATE_TEST_SUITE_P(
    Buffers, IniCutTest,
    ::testing::Values(
        CutCase{"Launcher", Repeat("x", 300), 260, Repeat("x", 259)},
        CutCase{"LauncherExactFit", Repeat("x", 259), 260, Repeat("x", 259)},
        CutCase{"InstallationCheck", Repeat("1", 150), 100, Repeat("1", 99)},
        CutCase{"CountsCodePointsNotBytes", Repeat("中", 300), 260, Repeat("中", 259)},
        CutCase{"NeverInsideASequence", "ab中文", 4, "ab中"},
        CutCase{"OneCharacterBufferIsEmpty", "abc", 1, ""},
        CutCase{"NoBufferIsEmpty", "abc", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Reading integers ------------------------------------------------------------------------

struct IntCase {
    const char* name;
    std::optional<std::string> value;  // nullopt: key absent
    int expected;                      // with the default -1
};

class IniIntTest : public IniFileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IniIntTest, ReadsDecimalPrefix)
{
    // A nullopt value writes only the section header, so the key is absent.
    Put(GetParam().value ? "[tavu]\nstart=" + *GetParam().value + "\n" : "[tavu]\n");
    EXPECT_EQ(CIniFile::GetInt(path_, "tavu", "start", -1), GetParam().expected);
}

// The number is the leading decimal digits after trimming and an optional sign: "12abc" gives 12,
// "0x10" stops at "x" and gives 0, and both "abc" and "-" give 0. An empty value gives the default
// -1, unlike GetString, which returns an empty value as "". Numbers out of range saturate at
// INT_MAX or INT_MIN, while "-2147483648" is read exactly.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniIntTest,
    ::testing::Values(
        IntCase{"Absent", std::nullopt, -1},
        IntCase{"Empty", "", -1},
        IntCase{"One", "1", 1},
        IntCase{"Negative", "-1", -1},
        IntCase{"PlusSign", "+7", 7},
        IntCase{"Trimmed", "  42  ", 42},
        IntCase{"DigitsUpToTheFirstOther", "12abc", 12},
        IntCase{"NoDigits", "abc", 0},
        IntCase{"SignOnly", "-", 0},
        IntCase{"HexIsNotRead", "0x10", 0},
        IntCase{"TooLargeSaturates", "99999999999", INT_MAX},
        IntCase{"TooSmallSaturates", "-99999999999", INT_MIN},
        IntCase{"Minimum", "-2147483648", INT_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Writing ---------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file yet
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

class IniWriteTest : public IniFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyTheKey)
{
    if (GetParam().before)
        Put(*GetParam().before);
    ASSERT_TRUE(CIniFile::WriteString(path_, GetParam().section, GetParam().key, GetParam().value));
    EXPECT_EQ(Contents(), GetParam().after);
    // The folder must hold only static.ini afterwards.
    EXPECT_EQ(EntryCount(), 1u) << "no temporary file may be left behind";
}

// An existing key's line is rewritten as "name=value" with its stored spelling, minus the blanks
// around it. Only the first of two equal keys or sections is used. A new key goes after the last
// key of its section, ahead of the blank line that ends it. A new section goes at the end of the
// file, after a newline is added to an unterminated last line. Each line keeps its own ending, the
// new line in the CRLF file gets CRLF, and the BOM and garbage lines stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Layout, IniWriteTest,
    ::testing::Values(
        WriteCase{"CreatesFileAndSection", std::nullopt, "tavu", "uid", "1", "[tavu]\nuid=1\n"},
        WriteCase{"ReplacesInPlaceKeepingOtherLines", "; note\n[tavu]\nuid=old\n\nfoo=bar\n", "tavu", "uid", "new",
                  "; note\n[tavu]\nuid=new\n\nfoo=bar\n"},
        WriteCase{"KeepsTheStoredSpelling", "[TAVU]\n  UID = x \n", "tavu", "uid", "y", "[TAVU]\nUID=y\n"},
        WriteCase{"ReplacesOnlyTheFirstOfTwo", "[tavu]\na=1\na=2\n", "tavu", "A", "9", "[tavu]\na=9\na=2\n"},
        WriteCase{"AppendsAtTheEndOfItsSection", "[tavu]\na=1\n\n[other]\nb=2\n", "tavu", "c", "3",
                  "[tavu]\na=1\nc=3\n\n[other]\nb=2\n"},
        WriteCase{"UsesTheFirstOfTwoSections", "[tavu]\na=1\n[tavu]\nc=0\n", "tavu", "c", "3",
                  "[tavu]\na=1\nc=3\n[tavu]\nc=0\n"},
        WriteCase{"HeaderWithoutNewline", "[tavu]", "tavu", "a", "1", "[tavu]\na=1\n"},
        WriteCase{"AppendsSectionAfterLastLine", "[other]\nb=2", "tavu", "uid", "1", "[other]\nb=2\n[tavu]\nuid=1\n"},
        WriteCase{"KeepsCrlf", "[tavu]\r\na=1\r\n", "tavu", "b", "2", "[tavu]\r\na=1\r\nb=2\r\n"},
        WriteCase{"KeepsEachLinesEnding", "[tavu]\r\na=1\nb=2\r\n", "tavu", "a", "3", "[tavu]\r\na=3\nb=2\r\n"},
        WriteCase{"KeepsTheBom", "\xEF\xBB\xBF[tavu]\na=1\n", "tavu", "a", "2", "\xEF\xBB\xBF[tavu]\na=2\n"},
        WriteCase{"KeepsGarbageLines", "\x01\0\xFFzz\n[tavu]\na=1\n"s, "tavu", "a", "2", "\x01\0\xFFzz\n[tavu]\na=2\n"s},
        WriteCase{"EmptyValue", "[tavu]\nhotkey=121\n", "tavu", "hotkey", "", "[tavu]\nhotkey=\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, WrittenValuesReadBack)
{
    ASSERT_TRUE(CIniFile::WriteString(path_, "tavu", "filename", "玩家_名字.exe"));
    ASSERT_TRUE(CIniFile::WriteString(path_, "tavu", "start", "1"));
    ASSERT_TRUE(CIniFile::WriteString(path_, "tavu", "hotkey", "-1"));
    EXPECT_EQ(CIniFile::GetString(path_, "tavu", "filename", "", 260), "玩家_名字.exe");
    EXPECT_EQ(CIniFile::GetInt(path_, "tavu", "start", -1), 1);
    // The default 121 differs from the stored -1, so the result can only have come from the file.
    EXPECT_EQ(CIniFile::GetInt(path_, "tavu", "hotkey", 121), -1);
}

struct RejectCase {
    const char* name;
    std::string section;
    std::string key;
    std::string value;
};

class IniRejectTest : public IniFileTest, public ::testing::WithParamInterface<RejectCase> {};

// Each of these would corrupt the file or read back as something else.
TEST_P(IniRejectTest, RefusesAndLeavesTheFile)
{
    // A small valid file that every refused write must leave byte for byte.
    const std::string before = "[tavu]\nuid=1\n";
    Put(before);
    EXPECT_FALSE(CIniFile::WriteString(path_, GetParam().section, GetParam().key, GetParam().value));
    EXPECT_EQ(Contents(), before);
}

// A value with a line feed, a carriage return, a zero byte or invalid UTF-8 is refused. So is a
// key holding "=", a key made of a single space, or one starting with "[" or ";". A section that
// is empty or holds "]" or a line break is refused too.
INSTANTIATE_TEST_SUITE_P(
    Unstorable, IniRejectTest,
    ::testing::Values(
        RejectCase{"LineBreakInValue", "tavu", "uid", "1\n[evil]"},
        RejectCase{"CarriageReturnInValue", "tavu", "uid", "1\r"},
        RejectCase{"ZeroByteInValue", "tavu", "uid", "1\0002"s},
        RejectCase{"InvalidUtf8Value", "tavu", "uid", "\xFF"},
        RejectCase{"EqualsInKey", "tavu", "a=b", "1"},
        RejectCase{"EmptyKey", "tavu", " ", "1"},
        RejectCase{"KeyLikeASection", "tavu", "[x", "1"},
        RejectCase{"KeyLikeAComment", "tavu", ";x", "1"},
        RejectCase{"EmptySection", "", "uid", "1"},
        RejectCase{"BracketInSection", "ta]vu", "uid", "1"},
        RejectCase{"LineBreakInSection", "ta\nvu", "uid", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Failures and garbage --------------------------------------------------------------------

TEST_F(IniFileTest, MissingFolderFailsWithoutCreatingAnything)
{
    const std::string path = (folder_ / "absent" / "static.ini").string();
    // The write fails when the parent folder is missing, and it does not create that folder.
    EXPECT_FALSE(CIniFile::WriteString(path, "tavu", "uid", "1"));
    EXPECT_FALSE(fs::exists(folder_ / "absent"));
}

TEST_F(IniFileTest, FolderInPlaceOfTheFileFails)
{
    fs::create_directory(path_);
    EXPECT_FALSE(CIniFile::WriteString(path_, "tavu", "uid", "1"));
    EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(IniFileTest, ReadOnlyFolderFailsAndKeepsTheOldFile)
{
    const std::string before = "[tavu]\nuid=old\n";
    Put(before);
    testing::ChownTree(folder_);
    // With read and search rights only, the file can still be read, but no new file, temporary or
    // final, can be made in the folder.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read
                                 | fs::perms::others_exec);
    const std::string path = path_;
    // The lambda is true when WriteString reports failure; the unchanged contents and the single
    // entry then show that nothing was replaced or left behind.
    EXPECT_TRUE(testing::RunUnprivileged([&] { return !CIniFile::WriteString(path, "tavu", "uid", "new"); }));
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced)
{
    const std::string before = "[tavu]\nuid=old\n";
    Put(before);
    // The folder stays writable but the file itself is read-only, and the write must still fail
    // rather than replace it.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::others_read);
    testing::ChownTree(folder_);
    const std::string path = path_;
    EXPECT_TRUE(testing::RunUnprivileged([&] { return !CIniFile::WriteString(path, "tavu", "uid", "new"); }));
    EXPECT_EQ(Contents(), before);
}

TEST_F(IniFileTest, MegabyteLineIsReadPastAndKept)
{
    // A line of 1 << 20 = 1048576 characters comes before the section.
    const std::string longLine(1 << 20, 'x');
    Put(longLine + "\n[tavu]\nuid=5");
    EXPECT_EQ(CIniFile::GetString(path_, "tavu", "uid", "", 260), "5");
    ASSERT_TRUE(CIniFile::WriteString(path_, "tavu", "uid", "6"));
    // EXPECT_TRUE on == keeps gtest from printing both megabyte strings when the check fails.
    EXPECT_TRUE(Contents() == longLine + "\n[tavu]\nuid=6") << "the long line must stay byte for byte";
}

TEST_F(IniFileTest, BinaryFileReadsDefaultsAndKeepsItsBytes)
{
    std::string noise;
    unsigned state = 12345;
    // A fixed-seed multiply-and-add sequence gives the same 65536 bytes on every run, each taken
    // from the top 8 bits of the state.
    for (int i = 0; i < 65536; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 24);
    }
    noise += '\n';
    Put(noise);
    EXPECT_EQ(CIniFile::GetString(path_, "tavu", "uid", "DEF", 260), "DEF");
    EXPECT_EQ(CIniFile::GetInt(path_, "tavu", "start", -1), -1);
    ASSERT_TRUE(CIniFile::WriteString(path_, "tavu", "uid", "1"));
    // The new section is added after the noise, whose bytes come first, unchanged.
    EXPECT_TRUE(Contents().substr(0, noise.size()) == noise) << "the garbage must stay byte for byte";
    EXPECT_EQ(CIniFile::GetString(path_, "tavu", "uid", "DEF", 260), "1");
}

TEST_F(IniFileTest, LargeFileIsReadCompletely)
{
    std::string content = "[tavu]\n";
    for (int i = 0; i < 100000; ++i)
        content += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    Put(content);
    // The last of the 100000 keys must be found, which shows that reading does not stop partway
    // through the file.
    EXPECT_EQ(CIniFile::GetInt(path_, "tavu", "k99999", -1), 99999);
}

}  // namespace
}  // namespace velmoor
