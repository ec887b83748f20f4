/*
 * Tests how a process's file name is chosen from its exe link, comm and argv0 name. It also tests
 * listing process ids from a proc folder, which must fail when the folder is empty or missing, and
 * reading this process's own names and owner from /proc/self.
 */
#include "system/linux/ProcessNames.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace velmoor {
namespace {

// Without a readable exe link (another user's process) the name comes from comm, which the
// kernel cuts to 15 bytes: "vuvedaredod.exe" is exactly that long.
TEST(ProcessFileName, TakesTheNameTheProcessShowsReliably)
{
    // When an exe link name is present it decides, even when empty. Without one, a comm under 15
    // bytes is taken whole; a 15-byte comm needs an argv0 name that starts with it, ignoring case,
    // and then the argv0 name is returned. For example, "vuvedaredod.exe" with "vuvedaredod.exe2"
    // gives the longer name, while an empty or different argv0 name gives "".
    const struct {
        const char* what;
        ProcessNames names;
        std::string fileName;
    } cases[] = {
        {"exe link", {"Vuvedaredod.EXE", "x", "x", std::nullopt}, "Vuvedaredod.EXE"},
        {"exe link decides over comm", {"sleep", "game.exe", "game.exe", std::nullopt}, "sleep"},
        {"empty exe link", {"", "game.exe", "game.exe", std::nullopt}, ""},
        {"short comm is the whole name", {std::nullopt, "GAME.exe", "", std::nullopt}, "GAME.exe"},
        {"full comm confirmed", {std::nullopt, "vuvedaredod.exe", "vuvedaredod.exe", std::nullopt}, "vuvedaredod.exe"},
        {"cut comm confirmed", {std::nullopt, "vuvedaredod.exe", "vuvedaredod.exe2", std::nullopt}, "vuvedaredod.exe2"},
        {"confirmed ignoring case", {std::nullopt, "VUVEDAREDOD.EXE", "vuvedaredod.exe2", std::nullopt}, "vuvedaredod.exe2"},
        {"full comm unconfirmed", {std::nullopt, "vuvedaredod.exe", "", std::nullopt}, ""},
        {"full comm contradicted", {std::nullopt, "vuvedaredod.exe", "sleep", std::nullopt}, ""},
        {"no names", {std::nullopt, "", "", std::nullopt}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessFileName(c.names), c.fileName) << c.what;
}

TEST(ProcessList, ListsThisProcessAndFailsWithoutProc)
{
    std::vector<int> pids;
    ASSERT_TRUE(ListProcessIds("/proc", pids));
    EXPECT_NE(std::find(pids.begin(), pids.end(), static_cast<int>(::getpid())), pids.end());

    // g_dir_make_tmp returns a newly allocated path, or null on failure; it is copied and then
    // freed with g_free.
    char* made = g_dir_make_tmp("velmoor-noproc-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    const std::string empty = made;
    g_free(made);
    // An existing but empty folder lists no processes, which counts as failure.
    EXPECT_FALSE(ListProcessIds(empty, pids)) << "an unmounted /proc lists nothing";
    std::filesystem::remove(empty);
    // Once the folder is removed the listing fails too.
    EXPECT_FALSE(ListProcessIds(empty, pids));
}

TEST(ProcessList, ReadsOwnNames)
{
    // All three names come from the test binary itself, and the owner is the real uid.
    const ProcessNames names = ReadProcessNames("/proc/self");
    ASSERT_TRUE(names.exeName.has_value());
    EXPECT_EQ(*names.exeName, "test_system");
    EXPECT_EQ(names.comm, "test_system");
    EXPECT_EQ(names.argv0Name, "test_system");
    EXPECT_EQ(names.owner, ::getuid());
}

}  // namespace
}  // namespace velmoor
