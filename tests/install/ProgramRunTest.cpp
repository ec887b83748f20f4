// The built program as an installer and as the installed copy, under an X server of its own.
#include "InstallFixture.h"

#include "app/CIniFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace velmoor {
namespace {

using namespace velmoor::testing;

// A virtual X server on a display number it picks itself; Display() is "" when none started.
class VirtualDisplay {
public:
    // Xvfb writes the display number it picked, followed by a newline, to descriptor 3, which the
    // shell sends into m_numberFile. The constructor waits for that newline and then prefixes ":"
    // to the number, so "7\n" gives ":7". If /usr/bin/Xvfb is not executable, no process is
    // started and m_display stays empty.
    explicit VirtualDisplay(const fs::path& folder) : m_numberFile(folder / "display")
    {
        if (::access("/usr/bin/Xvfb", X_OK) != 0)
            return;
        const std::string shell = "exec Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>'"
            + m_numberFile.string() + "' 2>/dev/null";
        // The server gets an environment holding only PATH.
        m_server.emplace(std::vector<std::string>{"/bin/sh", "-c", shell},
                         std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}});
        WaitFor([&] { return ReadFile(m_numberFile).find('\n') != std::string::npos; }, 30);
        const std::string number = ReadFile(m_numberFile);
        // A timeout leaves the file empty or without its newline, and m_display then stays empty.
        if (!number.empty() && number.find('\n') != std::string::npos)
            m_display = ":" + number.substr(0, number.find('\n'));
    }
    const std::string& Display() const { return m_display; }

private:
    fs::path m_numberFile;
    // Stays empty when no server binary was found.
    std::optional<ChildProcess> m_server;
    std::string m_display;
};

class ProgramRunTest : public ::testing::Test, public InstallFixture {
protected:
    void SetUp() override
    {
        // Checked before the display starts, so a failed portal stops the test without spawning a
        // server.
        ASSERT_TRUE(portal->Started());
        // Each test gets its own server, with its number file kept in the fixture's root folder.
        display.emplace(root);
        if (display->Display().empty())
            GTEST_SKIP() << "no Xvfb";
    }

    std::map<std::string, std::string> ProgramEnvironment() const
    {
        auto env = Environment();
        env["DISPLAY"] = display->Display();
        return env;
    }

    std::string Setting(const fs::path& folder, const char* key) const
    {
        // Reads from section "tavu" of the folder's static.ini, with "" as the default and a
        // 260-character buffer. A file or key that does not exist yet therefore reads as empty,
        // which is what lets the WaitFor polls work.
        return CIniFile::GetString((folder / "static.ini").string(), "tavu", key, "", 260);
    }

    // Sends SIGTERM to each process run from the program file and waits for them all to go. Any
    // that are left are then killed with SIGKILL, so no launcher outlives the test.
    static void EndAll(const fs::path& program)
    {
        for (const pid_t pid : ProcessesOf(program))
            ::kill(pid, SIGTERM);
        WaitFor([&] { return ProcessesOf(program).empty(); }, 30);
        for (const pid_t pid : ProcessesOf(program))
            ::kill(pid, SIGKILL);
    }

    const fs::path built = fs::path(VELMOOR_BINARY_DIR) / "velmoor";
    std::optional<VirtualDisplay> display;
};

TEST_F(ProgramRunTest, InstallerStartsTheInstalledCopyWhichShowsTheLauncher)
{
    const ProgramNameLock lock;
    // The installer's name carries two parts around "_": the checks below expect uid 12345 and
    // filename 678.
    const fs::path installer = downloads / "12345_678";
    fs::copy_file(built, installer);
    const fs::path program = installFolder / "vuvedaredod";
    {
        // The braces make sure the installer process has been waited for and dropped before the
        // installed file is compared.
        ChildProcess run({installer.string()}, ProgramEnvironment(), downloads.string());
        EXPECT_EQ(run.Wait(120), 0);
    }
    EXPECT_EQ(ReadFile(program), ReadFile(built));
    std::vector<std::string> events;
    for (const auto& report : portal->Reports())
        events.push_back(report.event + ":" + report.uid);
    // Each of the three install reports carries the uid taken from the installer's name.
    EXPECT_EQ(events, (std::vector<std::string>{"1:12345", "2:12345", "3:12345"}));

    // The installed copy's first launcher start splits the installer's name.
    EXPECT_TRUE(WaitFor([&] { return !ProcessesOf(program).empty(); }, 60));
    // "uid" is the last of the keys the start writes, each in a write of its own.
    EXPECT_TRUE(WaitFor([&] { return Setting(installFolder, "uid") == "12345"; }, 120));
    EXPECT_EQ(Setting(installFolder, "start"), "1");
    EXPECT_EQ(Setting(installFolder, "filename"), "678");
    // Ten seconds after its creation the launcher reports the start, with the same user id.
    EXPECT_TRUE(WaitFor([&] {
        for (const auto& report : portal->Reports()) {
            if (report.event == "4")
                return report.valid && report.uid == "12345";
        }
        return false;
    }, 60)) << "no signed start report with the installer's user id";
    EndAll(program);
}

TEST_F(ProgramRunTest, CopyStartedElsewhereWithNsRunsInPlace)
{
    const ProgramNameLock lock;
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path program = elsewhere / "vuvedaredod";
    fs::copy_file(built, program);
    ChildProcess run({program.string(), "ns"}, ProgramEnvironment(), elsewhere.string());
    // Its launcher keeps its settings next to it.
    EXPECT_TRUE(WaitFor([&] { return Setting(elsewhere, "start") == "1"; }, 120));
    // A zero wait that yields no exit code means the copy is still running.
    EXPECT_FALSE(run.Wait(0).has_value());
    // Running with "ns" in place installs nothing into the data folder.
    EXPECT_FALSE(fs::exists(dataHome / "gamenest"));
    // The only report allowed here is the launcher's start report, event "4".
    EXPECT_TRUE(portal->Reports().empty() || portal->Reports().front().event == "4");
    ::kill(run.Pid(), SIGTERM);
    EXPECT_TRUE(run.Wait(60).has_value());
}

TEST_F(ProgramRunTest, InstallationNeedsNoDisplayButTheLauncherDoes)
{
    auto env = Environment();
    env.erase("DISPLAY");
    env.erase("WAYLAND_DISPLAY");
    const fs::path installer = downloads / "12345_678";
    fs::copy_file(built, installer);
    {
        // "/s" installs with neither DISPLAY nor WAYLAND_DISPLAY set and is still expected to exit
        // with 0.
        ChildProcess run({installer.string(), "/s"}, env, downloads.string());
        EXPECT_EQ(run.Wait(120), 0);
    }
    EXPECT_EQ(ReadFile(installFolder / "vuvedaredod"), ReadFile(built));
    EXPECT_EQ(portal->Reports().size(), 3u);
    ChildProcess launcher({installer.string(), "ns"}, env, downloads.string());
    // The same file run with "ns" and no display is expected to exit with 1.
    EXPECT_EQ(launcher.Wait(60), 1) << "no display: the launcher cannot run, and says so";
}

}  // namespace
}  // namespace velmoor
