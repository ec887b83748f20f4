#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "E2eDesktop.h"
#include "app/CIniFile.h"
#include "common/FileText.h"
#include "platform/CWinApp.h"
#include "platform/gtk/CGtkPlatform.h"
#include "ui/launcher/CBosskey.h"
#include "ui/launcher/CMainWnd.h"
#include "ui/launcher/CMessage.h"
#include "ui/launcher/CWebDlg.h"
#include "ui/launcher/LauncherIds.h"

extern char** environ;

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;

E2eDesktop g_desktop;

// The application object's title is the caption of the program's own message boxes.
class E2eApp : public CWinApp {
public:
    E2eApp() { m_appTitle = "velmoor-e2e"; }
};

// Runs a command to its end with a time limit; its standard output in `out`.
bool RunCommand(std::vector<std::string> argv, std::string* out = nullptr, bool quiet = false, int seconds = 30)
{
    argv.insert(argv.begin(), {"timeout", std::to_string(seconds)});
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    const std::string line = [&] {
        std::string l;
        for (const std::string& a : argv)
            l += a + " ";
        return l;
    }();
    gchar* stdoutText = nullptr;
    gint status = -1;
    const bool spawned = g_spawn_sync(nullptr, args.data(), nullptr, static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                                      nullptr, nullptr, &stdoutText, nullptr, &status, nullptr);
    if (out != nullptr)
        *out = stdoutText ? stdoutText : "";
    g_free(stdoutText);
    const bool ok = spawned && g_spawn_check_wait_status(status, nullptr);
    if (!ok && !quiet)
        std::fprintf(stderr, "command failed: %s\n", line.c_str());
    return ok;
}

// The X window of a mapped top-level named `name`, waiting for it to appear; "" when it does not.
void Screenshot(const std::string& name);

std::string WaitForWindow(const std::string& name)
{
    std::string id;
    if (!RunCommand({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + name + "$"}, &id)) {
        Screenshot("missing-window");  // what the screen showed instead
        return {};
    }
    return id.substr(0, id.find('\n'));
}

// The same without waiting: "" when no such window is mapped now.
std::string MappedWindow(const std::string& name)
{
    std::string id;
    if (!RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}, &id, true))
        return {};
    return id.substr(0, id.find('\n'));
}

bool WaitForWindowGone(const std::string& id)
{
    for (int i = 0; i < 300; ++i) {
        std::string state;
        RunCommand({"xwininfo", "-id", id}, &state, true);
        if (state.find("IsViewable") == std::string::npos)
            return true;
        g_usleep(100000);
    }
    return false;
}

bool Click(const std::string& window, int x, int y)
{
    return RunCommand({"xdotool", "mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y)}) &&
           RunCommand({"xdotool", "click", "1"});
}

bool Keys(const std::string& window, const std::string& keys)
{
    return RunCommand({"xdotool", "windowfocus", "--sync", window}) && RunCommand({"xdotool", "key", keys});
}

void Screenshot(const std::string& name)
{
    fs::create_directories(VELMOOR_ARTIFACTS);
    RunCommand({"import", "-window", "root", std::string(VELMOOR_ARTIFACTS) + "/" + name + ".png"});
}

// Another X client holding a key combination, for as long as the object lives.
class KeyHolder {
public:
    KeyHolder(const std::string& key, const std::string& modifiers)
    {
        m_report = g_desktop.Home() + "/grab-" + key;
        std::vector<std::string> argv{GRAB_KEY_HELPER, key, modifiers, m_report};
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        if (posix_spawn(&m_pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
            m_pid = -1;
        for (int i = 0; i < 300 && m_pid > 0 && !fs::exists(m_report); ++i)
            g_usleep(20000);
    }
    ~KeyHolder()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // "held", "refused", or "" when the helper did not answer.
    std::string Result() const { return ReadFileText(m_report); }

private:
    pid_t m_pid = -1;
    std::string m_report;
};

// One launcher on the real backend for the whole run; each test opens a dialog the way the
// program does and drives it from another thread with real X input while the dialog's modal
// loop runs.
class LauncherDialogsE2e : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto platform = CGtkPlatform::Create();
        ASSERT_NE(platform, nullptr);
        CPlatform::Install(std::move(platform));
        s_app = new E2eApp;
        s_folder = g_desktop.Home() + "/program/";
        fs::create_directories(s_folder);
        auto* launcher = new CMainWnd(CMainWnd::kStartNormal, s_folder);  // deletes itself
        launcher->ShowWindow(SW_SHOW);
        // The access page shows itself over the launcher once loaded: the dialogs come after it.
        ASSERT_TRUE(WaitFor([] { return g_pMainWnd->AccessDialog && g_pMainWnd->AccessDialog->IsWindowVisible(); }, 60));
        ASSERT_TRUE(WaitFor([] { return !MappedWindow("OrvelVelmoor").empty(); }, 30));
    }

    static void TearDownTestSuite()
    {
        if (g_pMainWnd != nullptr) {
            g_pMainWnd->ExitRequested = 1;
            g_pMainWnd->SendMessage(WM_CLOSE);
        }
        delete s_app;
        s_app = nullptr;
    }

    void SetUp() override { ASSERT_NE(g_pMainWnd, nullptr); }

    // Runs `open` on the user-interface thread and `drive` on a thread of its own, and returns
    // the driver's verdict once both are done. A driver that fails ends the modal loop, so a
    // dialog that never went away fails the test instead of hanging it.
    static bool Drive(const std::function<void()>& open, const std::function<bool()>& drive)
    {
        std::atomic<bool> done{false};
        std::atomic<bool> ok{false};
        std::thread driver([&] {
            ok = drive();
            if (!ok)
                Platform().PostTask([] { Platform().QuitMessageLoop(0); });
            done = true;
        });
        Platform().PostTask(open);
        const bool finished = WaitFor([&] { return done.load(); }, 120);
        driver.join();
        return finished && ok;
    }

    static void OpenSettings()
    {
        if (g_pMainWnd != nullptr)
            g_pMainWnd->SendMessage(WM_COMMAND, ID_TRAY_SETTINGS, 0);
    }

    static std::string EntryText()
    {
        return ReadFileText(g_desktop.Home() + "/config/autostart/Velmoor.desktop");
    }

    static std::string Setting(const std::string& key)
    {
        return CIniFile::GetString(s_folder + "static.ini", "tavu", key, "<absent>", 260);
    }

    // Presses `keys` anywhere; true once the launcher's visibility is `visible`.
    static bool PressAndWait(const std::string& keys, bool visible)
    {
        RunCommand({"xdotool", "key", keys});
        return WaitFor([visible] { return g_pMainWnd->IsWindowVisible() == (visible ? TRUE : FALSE); }, 10);
    }

    static inline E2eApp* s_app = nullptr;
    static inline std::string s_folder;
};

TEST_F(LauncherDialogsE2e, SettingsChangeTheCloseBehaviourAndTheLoginEntry)
{
    ASSERT_EQ(g_pMainWnd->CloseType, 0);
    // First use: "最小化到托盘" and auto-start preselected; the user picks "直接退出" and OK.
    EXPECT_TRUE(Drive(OpenSettings, [] {
        const std::string dialog = WaitForWindow("提示");
        if (dialog.empty())
            return false;
        Screenshot("settings-first-use");
        const bool clicked = Click(dialog, 48, 73) && Click(dialog, 175, 177);
        return clicked && WaitForWindowGone(dialog);
    }));
    EXPECT_EQ(g_pMainWnd->CloseType, 2);
    EXPECT_EQ(g_pMainWnd->AutoStart, 1);
    const std::string entry = EntryText();
    EXPECT_NE(entry.find("/gamenest/vuvedaredod/vuvedaredod\" -hh\n"), std::string::npos) << entry;

    // Back to the tray, auto-start off, confirmed with Enter.
    EXPECT_TRUE(Drive(OpenSettings, [] {
        const std::string dialog = WaitForWindow("提示");
        if (dialog.empty())
            return false;
        const bool done = Click(dialog, 48, 93) && Click(dialog, 48, 143);
        RunCommand({"xdotool", "mousemove", "--window", dialog, "255", "177"});  // Cancel lights up
        Screenshot("settings-changed");
        return done && Keys(dialog, "Return") && WaitForWindowGone(dialog);
    }));
    EXPECT_EQ(g_pMainWnd->CloseType, 1);
    EXPECT_EQ(g_pMainWnd->AutoStart, 0);
    EXPECT_FALSE(fs::exists(g_desktop.Home() + "/config/autostart/Velmoor.desktop"));

    // Escape stores nothing.
    EXPECT_TRUE(Drive(OpenSettings, [] {
        const std::string dialog = WaitForWindow("提示");
        return !dialog.empty() && Click(dialog, 48, 73) && Click(dialog, 48, 143) && Keys(dialog, "Escape") &&
               WaitForWindowGone(dialog);
    }));
    EXPECT_EQ(g_pMainWnd->CloseType, 1);
    EXPECT_EQ(g_pMainWnd->AutoStart, 0);

    // The close now hides the launcher into the tray instead of ending the program.
    g_pMainWnd->SendMessage(WM_CLOSE);
    ASSERT_NE(g_pMainWnd, nullptr);
    EXPECT_TRUE(WaitFor([] { return MappedWindow("OrvelVelmoor").empty(); }, 10)) << (Screenshot("launcher-hidden"), "");
    g_pMainWnd->ShowWindow(SW_SHOW);
    EXPECT_TRUE(WaitFor([] { return !MappedWindow("OrvelVelmoor").empty(); }, 10));
}

TEST_F(LauncherDialogsE2e, TheBossKeyDialogMovesTheKey)
{
    ASSERT_EQ(g_pMainWnd->HotKey, 121u);
    ASSERT_TRUE(PressAndWait("F10", false)) << "F10 is the boss key at first";
    ASSERT_TRUE(PressAndWait("F10", true));

    EXPECT_TRUE(Drive([] { RunBossKeyDialog(nullptr); }, [] {
        const std::string dialog = WaitForWindow("老板键");
        if (dialog.empty() || !Keys(dialog, "ctrl+shift+b"))
            return false;
        RunCommand({"xdotool", "mousemove", "--window", dialog, "269", "83"});  // OK lights up
        Screenshot("bosskey-new-key");
        return Click(dialog, 269, 83) && WaitForWindowGone(dialog);
    }));
    EXPECT_EQ(g_pMainWnd->HotKey, (HOTKEYF_CONTROL | HOTKEYF_SHIFT) * 65536u + 'B');
    EXPECT_EQ(g_pMainWnd->HotKeyName, "Ctrl + Shift + B");
    {
        // The old key is free again: another program can take it.
        const KeyHolder f10("F10", "none");
        EXPECT_EQ(f10.Result(), "held");
    }
    EXPECT_TRUE(PressAndWait("ctrl+shift+b", false)) << "the new key hides the launcher";
    EXPECT_TRUE(PressAndWait("ctrl+shift+b", true)) << "and shows it again";
    EXPECT_TRUE(g_pMainWnd->IsWindowVisible());
}

TEST_F(LauncherDialogsE2e, AKeyHeldByAnotherProgramIsRefusedWithAMessage)
{
    const DWORD before = g_pMainWnd->HotKey;
    std::string held;
    EXPECT_TRUE(Drive([] { RunBossKeyDialog(nullptr); }, [&held] {
        const std::string dialog = WaitForWindow("老板键");
        if (dialog.empty() || !Keys(dialog, "ctrl+alt+g"))
            return false;
        // Another program takes the key while it stands in the field (a held key never reaches
        // the field at all: the holder's grab takes it first).
        const KeyHolder other("g", "ctrl+alt");
        held = other.Result();
        if (held != "held" || !Click(dialog, 269, 83))
            return false;
        const std::string box = WaitForWindow("velmoor-e2e");  // "注册热键失败" in the program's name
        if (box.empty())
            return false;
        Screenshot("bosskey-refused");
        if (!Keys(box, "Return") || !WaitForWindowGone(box))
            return false;
        // The dialog is still there for another choice; its close box ends it.
        if (MappedWindow("老板键") != dialog)
            return false;
        RunCommand({"xdotool", "mousemove", "--sync", "--window", dialog, "349", "4"});
        return Click(dialog, 349, 5) && WaitForWindowGone(dialog);
    }));
    EXPECT_EQ(held, "held");
    EXPECT_EQ(g_pMainWnd->HotKey, before);
    EXPECT_TRUE(PressAndWait("ctrl+shift+b", false)) << "the boss key still works";
    EXPECT_TRUE(PressAndWait("ctrl+shift+b", true));
}

}  // namespace
}  // namespace velmoor::test

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return velmoor::test::RunTestsOnDesktop(velmoor::test::g_desktop);
}
