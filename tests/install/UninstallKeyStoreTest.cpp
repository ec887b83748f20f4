/*
 * Tests CUninstallKeyStore, which keeps uninstall keys as bracketed sections of an INI-style file.
 * Each test writes raw text or builds keys through the store, then compares the file's exact bytes
 * and cross-checks with CIniFile::FindValue. RemoveKey matches the key name without regard to case
 * and leaves every other section byte for byte. Removing the last key deletes the file, and a
 * later removal of the same key still succeeds. A store given an empty path refuses every write.
 */
#include "app/CIniFile.h"
#include "app/CUninstallKeyStore.h"

#include "InstallFixture.h"

#include <gtest/gtest.h>

namespace velmoor {
namespace {

using namespace velmoor::testing;

class CUninstallKeyStoreTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }
    // The process id in the name keeps parallel test runs apart; TearDown removes the folder.
    const fs::path folder = fs::temp_directory_path() / ("velmoor-keys-" + std::to_string(::getpid()));
    const CUninstallKeyStore store{(folder / "uninstall.ini").string()};
};

TEST_F(CUninstallKeyStoreTest, RemovingAKeyKeepsTheOthersAsTheyWere)
{
    // The section "[Soft\Key]" is removed together with its blank line and the "; note" line,
    // because everything up to the next header counts as part of the section. "[A]" and "[B]" keep
    // their CRLF endings.
    WriteFile(store.Path(), "[A]\r\nx=1\r\n[Soft\\Key]\r\nDisplayName=V\r\n\r\n; note\r\n[B]\r\ny=2\r\n");
    EXPECT_TRUE(store.RemoveKey("SOFT\\key"));
    EXPECT_EQ(ReadFile(store.Path()), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    // A key that is not in the file still counts as removed, and the file stays unchanged.
    EXPECT_TRUE(store.RemoveKey("absent"));
    EXPECT_EQ(ReadFile(store.Path()), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
}

TEST_F(CUninstallKeyStoreTest, TheLastKeyTakesTheFileAlong)
{
    ASSERT_TRUE(store.CreateKey());
    ASSERT_TRUE(store.SetValue("K", "DisplayName", "Velmoor"));
    ASSERT_TRUE(store.SetValue("K", "Publisher", "Corvanta"));
    // A file the store writes itself uses "\n" line endings.
    EXPECT_EQ(ReadFile(store.Path()), "[K]\nDisplayName=Velmoor\nPublisher=Corvanta\n");
    EXPECT_TRUE(store.RemoveKey("K"));
    EXPECT_FALSE(fs::exists(store.Path()));
    // Removing the key again after the file is gone still returns true.
    EXPECT_TRUE(store.RemoveKey("K"));
}

// The file may hold other programs' keys: removing ours leaves exactly what the settings reader
// reads for them, and takes out everything it reads as ours.
TEST_F(CUninstallKeyStoreTest, RemovesExactlyTheSectionsTheReaderSeesAsTheKey)
{
    const struct {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"text after the next header", "[Soft\\Key]\nDisplayName=V\n[other] ;comment\nValue=1\n",
         "[other] ;comment\nValue=1\n"},
        {"byte-order mark", "\xEF\xBB\xBF[Soft\\Key]\nDisplayName=V\n[other]\nValue=1\n",
         "\xEF\xBB\xBF[other]\nValue=1\n"},
        {"text after our header", "[other]\nValue=1\n[Soft\\Key]x\nDisplayName=V\n", "[other]\nValue=1\n"},
        {"our key twice", "[soft\\key]\nDisplayName=V\n[other]\nValue=1\n[Soft\\Key]\nPublisher=P\n",
         "[other]\nValue=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(store.Path(), c.before);
        // The precondition for each case: the reader does see our key before the removal.
        ASSERT_EQ(CIniFile::FindValue(store.Path(), "Soft\\Key", "DisplayName"), "V");
        EXPECT_TRUE(store.RemoveKey("Soft\\Key"));
        EXPECT_EQ(ReadFile(store.Path()), c.after);
        // Both entries of "our key twice" must be gone, so every section the reader matches has to
        // be removed.
        EXPECT_EQ(CIniFile::FindValue(store.Path(), "Soft\\Key", "DisplayName"), std::nullopt);
        EXPECT_EQ(CIniFile::FindValue(store.Path(), "Soft\\Key", "Publisher"), std::nullopt);
        EXPECT_EQ(CIniFile::FindValue(store.Path(), "other", "Value"), "1");
    }
}

TEST(CUninstallKeyStore, UnknownPathStoresNothing)
{
    // An empty path makes both CreateKey and SetValue fail.
    const CUninstallKeyStore store("");
    EXPECT_FALSE(store.CreateKey());
    EXPECT_FALSE(store.SetValue("K", "a", "b"));
}

}  // namespace
}  // namespace velmoor
