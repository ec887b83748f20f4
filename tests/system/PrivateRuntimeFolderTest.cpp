// The folder for the lock and channel: the session's runtime folder when it is private, else a
// private folder of the user's own making; never one that others could enter or prepare.
#include "system/linux/PrivateRuntimeFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/ScratchFolder.h"

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;

// Used as another user's id; chown to it only works as root.
constexpr uid_t kNobody = 65534;

// What the call should return: the given runtime folder, the fallback folder under the base, or an
// empty string.
enum class Outcome { RuntimeDir, Fallback, None };

struct Case {
    const char* name;
    // Prepares the folders below `base` and gives $XDG_RUNTIME_DIR (null for unset).
    std::function<std::string(const fs::path& base, const fs::path& fallback)> setUp;
    Outcome outcome;
    // Cases that need root are skipped for other users.
    bool needsRoot = false;
};

// The explicit chmod sets the exact mode, since create_directories alone is subject to the umask;
// the path is returned so calls can be nested.
fs::path MakeFolder(const fs::path& path, mode_t mode)
{
    fs::create_directories(path);
    ::chmod(path.c_str(), mode);
    return path;
}

TEST(PrivateRuntimeFolder, TakesOnlyFoldersNoOneElseCanEnter)
{
    // A runtime folder is taken only when it is absolute, present, not a link and exactly 0700. A
    // fallback must be a real private folder owned by the user, or nothing is chosen.
    const std::vector<Case> cases = {
        {"a private runtime folder", [](auto& base, auto&) { return MakeFolder(base / "run", 0700).string(); },
         Outcome::RuntimeDir},
        {"no runtime folder", [](auto&, auto&) { return std::string(); }, Outcome::Fallback},
        {"a relative runtime folder", [](auto& base, auto&) {
             // The folder exists under the base, but a relative name is refused anyway.
             MakeFolder(base / "run", 0700);
             return std::string("run");
         }, Outcome::Fallback},
        {"a runtime folder the group may read", [](auto& base, auto&) { return MakeFolder(base / "run", 0750).string(); },
         Outcome::Fallback},
        {"a missing runtime folder", [](auto& base, auto&) { return (base / "gone").string(); }, Outcome::Fallback},
        {"a runtime folder that is a link", [](auto& base, auto&) {
             // A link to a private folder is still refused.
             fs::create_directory_symlink(MakeFolder(base / "real", 0700), base / "run");
             return (base / "run").string();
         }, Outcome::Fallback},
        {"a fallback others may enter", [](auto&, auto& fallback) {
             // An existing fallback that others may enter is refused and not corrected.
             MakeFolder(fallback, 0755);
             return std::string();
         }, Outcome::None},
        {"a fallback that is a link", [](auto& base, auto& fallback) {
             fs::create_directory_symlink(MakeFolder(base / "real", 0700), fallback);
             return std::string();
         }, Outcome::None},
        {"a fallback that is a file", [](auto&, auto& fallback) {
             std::ofstream(fallback.string()) << "x";
             return std::string();
         }, Outcome::None},
        {"a fallback another user made", [](auto&, auto& fallback) {
             MakeFolder(fallback, 0700);
             // Without root the chown fails, but such a case is skipped by the needsRoot check.
             if (::chown(fallback.c_str(), kNobody, kNobody) != 0)
                 ADD_FAILURE() << "chown";
             return std::string();
         }, Outcome::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        // Each case gets a fresh base, so no folder from an earlier case remains.
        const ScratchFolder base("velmoor-runtime");
        // The expected fallback is "velmoor-" plus the effective uid under the base, e.g.
        // base/velmoor-1000 for uid 1000.
        const fs::path fallback = base.Path() / ("velmoor-" + std::to_string(::geteuid()));
        const std::string runtimeDir = c.setUp(base.Path(), fallback);
        const std::string chosen =
            PrivateRuntimeFolder(runtimeDir.empty() ? nullptr : runtimeDir.c_str(), base.Path().string());
        switch (c.outcome) {
        case Outcome::RuntimeDir: EXPECT_EQ(chosen, runtimeDir); break;
        case Outcome::Fallback: {
            EXPECT_EQ(chosen, fallback.string());
            struct stat info {};
            // lstat is used so that a link at the fallback name would not pass as a 0700 folder.
            ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u);
            break;
        }
        // An empty string means no usable folder.
        case Outcome::None: EXPECT_EQ(chosen, ""); break;
        }
    }
}

}  // namespace
}  // namespace velmoor::test
