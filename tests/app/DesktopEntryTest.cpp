// What the desktop reads back from the autostart entry and the links when the program lies in a
// folder of any name: GLib's own reader is the judge.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include "app/CAutoStartEntry.h"
#include "app/CDesktopLink.h"
#include "common/FileText.h"
#include "common/ScratchFolder.h"

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;

struct FolderName {
    const char* what;
    std::string name;
    bool expressible;
    // GLib's loader looks for the program before it undoes "%%", so it turns down an entry whose
    // program path holds "%" although the entry follows the rules; other readers start it.
    bool glibFindsProgram = true;
};

void PrintTo(const FolderName& f, std::ostream* os) { *os << f.what; }

const FolderName kFolderNames[] = {
    {"plain", "games", true},
    {"spaces", "my  games ", true},
    {"quotes", "it's \"here\"", true},
    {"dollar", "$HOME", true},
    {"backquote", "`id`", true},
    {"backslash", "back\\slash\\", true},
    {"percent", "100%d", true, false},
    {"Chinese", "游戏", true},
    {"newline", "two\nlines", true},
    {"tab", "a\tb", true},
    {"carriage return", "a\rb", true},
    {"reserved characters", "a;b&c|d<e>f~g*h?i#j(k)l'm=n", true},
    {"GBK", "\xd3\xce\xcf\xb7", false},
    {"other control byte", "a\x01" "b", false},
    {"escape byte", "a\x1b" "b", false},
    {"DEL", "a\x7f" "b", false},
};

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyFile = std::unique_ptr<GKeyFile, Deleter<GKeyFile, g_key_file_free>>;
using Strings = std::unique_ptr<gchar*, Deleter<gchar*, g_strfreev>>;
using Text = std::unique_ptr<gchar, Deleter<void, g_free>>;

// The command line of an Exec value as the desktop runs it: the shell-like split, then "%%" as
// "%"; nothing when the key file or the value cannot be read.
std::optional<std::vector<std::string>> ReadExec(const fs::path& entry)
{
    const KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), entry.c_str(), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    const Text exec(g_key_file_get_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr));
    gchar** argv = nullptr;
    if (!exec || !g_shell_parse_argv(exec.get(), nullptr, &argv, nullptr))
        return std::nullopt;
    const Strings owned(argv);
    std::vector<std::string> arguments;
    for (gchar** arg = argv; *arg != nullptr; ++arg) {
        std::string text = *arg;
        for (std::size_t at = 0; (at = text.find("%%", at)) != std::string::npos; ++at)
            text.erase(at, 1);
        arguments.push_back(text);
    }
    return arguments;
}

std::optional<std::string> ReadString(const fs::path& entry, const char* key)
{
    const KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), entry.c_str(), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    const Text value(g_key_file_get_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, key, nullptr));
    return value ? std::optional<std::string>(value.get()) : std::nullopt;
}

bool GlibLoadsApplication(const fs::path& entry)
{
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    if (info == nullptr)
        return false;
    g_object_unref(info);
    return true;
}

int ValidatorExitCode(const fs::path& entry)
{
    const std::string path = entry.string();
    gchar* argv[] = {const_cast<gchar*>("desktop-file-validate"), const_cast<gchar*>(path.c_str()), nullptr};
    gint status = -1;
    if (!g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &status, nullptr))
        return -1;
    return g_spawn_check_wait_status(status, nullptr) ? 0 : 1;
}

class DesktopEntryFolderNames : public ::testing::TestWithParam<FolderName> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        const fs::path folder = scratch.Path() / GetParam().name;
        fs::create_directories(folder);
        program = (folder / "vuvedaredod").string();
        std::ofstream(program) << "#!/bin/sh\n";
        ::chmod(program.c_str(), 0755);
    }

    // The checks every entry that names the program must pass: GLib reads it, the command line
    // it runs is `expected`, and the validator finds nothing wrong.
    void ExpectReadable(const fs::path& entry, const std::vector<std::string>& expected) const
    {
        EXPECT_EQ(ReadExec(entry), expected) << ReadFileText(entry);
        if (GetParam().glibFindsProgram) {
            EXPECT_TRUE(GlibLoadsApplication(entry)) << ReadFileText(entry);
        }
        EXPECT_EQ(ValidatorExitCode(entry), 0) << ReadFileText(entry);
    }

    ScratchFolder scratch{"velmoor-entry"};
    std::string program;
};

TEST_P(DesktopEntryFolderNames, TheAutoStartEntryStartsExactlyTheProgramOrIsNotWritten)
{
    const fs::path path = scratch.Path() / "autostart/Velmoor.desktop";
    const CAutoStartEntry entry(path.string(), program);
    if (!GetParam().expressible) {
        EXPECT_FALSE(entry.Text());
        EXPECT_FALSE(entry.Apply(true));
        EXPECT_FALSE(fs::exists(path.parent_path())) << "nothing is made for an entry that cannot be written";
        return;
    }
    ASSERT_TRUE(entry.Apply(true));
    ExpectReadable(path, {program, "-hh"});
    EXPECT_EQ(ReadString(path, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC), program);
    EXPECT_TRUE(entry.IsEnabled());
}

TEST_P(DesktopEntryFolderNames, ALinkStartsExactlyTheProgramOrIsNotWritten)
{
    const fs::path path = scratch.Path() / "Velmoor.desktop";
    const CDesktopLink link("Velmoor", program, "velmoor");
    if (!GetParam().expressible) {
        EXPECT_FALSE(link.Text());
        EXPECT_FALSE(link.Save(path.string(), false));
        EXPECT_FALSE(fs::exists(path));
        return;
    }
    ASSERT_TRUE(link.Save(path.string(), false));
    ExpectReadable(path, {program});
}

INSTANTIATE_TEST_SUITE_P(Folders, DesktopEntryFolderNames, ::testing::ValuesIn(kFolderNames),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& c : name) {
                                 if (!g_ascii_isalnum(c))
                                     c = '_';
                             }
                             return name;
                         });

// A program the entry cannot name leaves the entry written earlier as it was: the login start the
// user had keeps working, and the settings dialog learns of the failure.
TEST(DesktopEntryFailure, KeepsTheEarlierAutoStartEntry)
{
    ScratchFolder scratch{"velmoor-entry"};
    const std::string path = (scratch.Path() / "autostart/Velmoor.desktop").string();
    ASSERT_TRUE(CAutoStartEntry(path, "/opt/games/vuvedaredod").Apply(true));
    const std::string before = ReadFileText(path);
    EXPECT_FALSE(CAutoStartEntry(path, "/opt/\xd3\xce\xcf\xb7/vuvedaredod").Apply(true));
    EXPECT_EQ(ReadFileText(path), before);
    EXPECT_EQ(CountEntries(scratch.Path() / "autostart"), 1u) << "no temporary file is left";
}

}  // namespace
}  // namespace velmoor::test
