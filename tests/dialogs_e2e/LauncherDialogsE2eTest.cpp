#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "E2eDesktop.h"
#include "app/CIniFile.h"
#include "common/FileText.h"
#include "platform/CWinApp.h"
#include "platform/gtk/CGtkPlatform.h"
#include "support/CSkinImage.h"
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
    // A search ends on an X error when a window goes while xdotool walks the tree, so it is
    // asked again until the time is up rather than once with --sync.
    constexpr int kWaitSeconds = 30;
    const gint64 deadline = g_get_monotonic_time() + gint64{kWaitSeconds} * G_USEC_PER_SEC;
    do {
        std::string id;
        if (RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}, &id, true) && !id.empty())
            return id.substr(0, id.find('\n'));
        g_usleep(G_USEC_PER_SEC / 5);
    } while (g_get_monotonic_time() < deadline);
    std::fprintf(stderr, "no window named %s; the named windows were:\n", name.c_str());
    std::string tree;
    RunCommand({"xwininfo", "-root", "-tree"}, &tree, true);
    for (std::size_t at = 0, end; at < tree.size(); at = end + 1) {
        end = std::min(tree.find('\n', at), tree.size());
        const std::string line = tree.substr(at, end - at);
        if (line.find("\"") != std::string::npos && line.find("(has no name)") == std::string::npos)
            std::fprintf(stderr, "  %s\n", line.c_str());
    }
    Screenshot("missing-window");  // what the screen showed instead
    return {};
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

// A window manager for the run, as a desktop session has one: dialogs get the focus, Alt+F4
// and the close button through it.
class WindowManager {
public:
    bool Start()
    {
        char program[] = "openbox";
        char option[] = "--sm-disable";
        char* args[] = {program, option, nullptr};
        if (posix_spawnp(&m_pid, "openbox", nullptr, nullptr, args, environ) != 0) {
            m_pid = -1;
            return false;
        }
        return WaitFor([] { return RunCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, nullptr, true); }, 20);
    }
    ~WindowManager()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

// What an X window shows now, as an ARGB32 picture (read back from a screenshot of it).
class WindowPicture {
public:
    WindowPicture(const std::string& window, const std::string& name)
    {
        fs::create_directories(VELMOOR_ARTIFACTS);
        const std::string file = std::string(VELMOOR_ARTIFACTS) + "/" + name + ".png";
        if (RunCommand({"import", "-window", window, file}))
            m_surface = cairo_image_surface_create_from_png(file.c_str());
    }
    ~WindowPicture()
    {
        if (m_surface != nullptr)
            cairo_surface_destroy(m_surface);
    }
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    bool IsValid() const { return m_surface != nullptr && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
    // The colour (0xRRGGBB) at a point; the screen has no alpha.
    std::uint32_t Rgb(int x, int y) const { return PixelOf(m_surface, x, y) & 0xFFFFFF; }
    // Whether `area` shows the same in both pictures.
    bool Same(const WindowPicture& other, const RECT& area) const
    {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (Rgb(x, y) != other.Rgb(x, y))
                    return false;
            }
        }
        return true;
    }

    static std::uint32_t PixelOf(cairo_surface_t* surface, int x, int y)
    {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    }

private:
    cairo_surface_t* m_surface = nullptr;
};

// Whether the settings dialog's auto-start box shows the given state of the option mark (image
// 138: clear, then set, side by side) in its opaque middle.
bool AutoStartBoxShows(const WindowPicture& dialog, int state)
{
    constexpr int kMarkImage = 138;
    constexpr int kMark = 12;
    constexpr int kInner = 3;  // the rounded rim blends with the body; the middle does not
    CSkinImage mark;
    if (!LoadPngImage(kMarkImage, mark) || !dialog.IsValid())
        return false;
    for (int y = kInner; y < kMark - kInner; ++y) {
        for (int x = kInner; x < kMark - kInner; ++x) {
            const std::uint32_t expected = WindowPicture::PixelOf(mark.Surface(), state * kMark + x, y) & 0xFFFFFF;
            if (dialog.Rgb(CMessage::kAutoStartBox.left + x, CMessage::kAutoStartBox.top + y) != expected)
                return false;
        }
    }
    return true;
}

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
        s_windowManager = std::make_unique<WindowManager>();
        ASSERT_TRUE(s_windowManager->Start()) << "openbox did not start";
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
            g_pMainWnd->SendMsg(WM_CLOSE);
        }
        delete s_app;
        s_app = nullptr;
        s_windowManager.reset();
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
            g_pMainWnd->SendMsg(WM_COMMAND, ID_TRAY_SETTINGS, 0);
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

    // Runs the boss-key dialog as the program does (RunBossKeyDialog), keeping it reachable for
    // FieldText while it is up; its result in `result`.
    static void OpenBossKey(std::atomic<int>& result)
    {
        CBosskey dialog(g_pMainWnd);
        s_bossKey = &dialog;
        result = dialog.DoModal(g_pMainWnd->GetSafeHwnd());
        s_bossKey = nullptr;
    }

    // From the driver thread: the boss-key field's text as the user-interface thread sees it.
    static std::string FieldText()
    {
        auto answer = std::make_shared<std::promise<std::string>>();
        std::future<std::string> text = answer->get_future();
        Platform().PostTask([answer] { answer->set_value(s_bossKey ? s_bossKey->HotKeyField().DisplayText() : "<closed>"); });
        return text.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? text.get() : "<no answer>";
    }

    static inline std::unique_ptr<WindowManager> s_windowManager;
    static inline CBosskey* s_bossKey = nullptr;
    static inline E2eApp* s_app = nullptr;
    static inline std::string s_folder;
};

TEST_F(LauncherDialogsE2e, SettingsChangeTheCloseBehaviourAndTheLoginEntry)
{
    ASSERT_EQ(g_pMainWnd->CloseType, 0);
    const std::string entryPath = g_desktop.Home() + "/config/autostart/Velmoor.desktop";
    ASSERT_FALSE(fs::exists(entryPath));
    // First use, with a stored auto-start that never registered anything: the box is clear, and
    // OK after picking "直接退出" registers no login start.
    g_pMainWnd->AutoStart = 1;
    bool clearAtFirstUse = false;
    EXPECT_TRUE(Drive(OpenSettings, [&clearAtFirstUse] {
        const std::string dialog = WaitForWindow("提示");
        if (dialog.empty())
            return false;
        Screenshot("settings-first-use");
        const WindowPicture shown(dialog, "settings-first-use-dialog");
        clearAtFirstUse = AutoStartBoxShows(shown, 0);
        const bool clicked = Click(dialog, 48, 73) && Click(dialog, 175, 177);
        return clicked && WaitForWindowGone(dialog);
    }));
    EXPECT_TRUE(clearAtFirstUse) << "the auto-start box is clear at first use";
    EXPECT_EQ(g_pMainWnd->CloseType, 2);
    EXPECT_EQ(g_pMainWnd->AutoStart, 0);
    EXPECT_FALSE(fs::exists(entryPath)) << "nothing registered without the user's choice";

    // Back to the tray, auto-start ticked, confirmed with Enter: the entry is made.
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
    EXPECT_EQ(g_pMainWnd->AutoStart, 1);
    const std::string entry = EntryText();
    EXPECT_NE(entry.find("/gamenest/vuvedaredod/vuvedaredod\" -hh\n"), std::string::npos) << entry;

    // Escape stores nothing.
    EXPECT_TRUE(Drive(OpenSettings, [] {
        const std::string dialog = WaitForWindow("提示");
        return !dialog.empty() && Click(dialog, 48, 73) && Click(dialog, 48, 143) && Keys(dialog, "Escape") &&
               WaitForWindowGone(dialog);
    }));
    EXPECT_EQ(g_pMainWnd->CloseType, 1);
    EXPECT_EQ(g_pMainWnd->AutoStart, 1);
    EXPECT_TRUE(fs::exists(entryPath));

    // With the entry there the box shows it ticked; unticked and OK, the entry goes.
    bool setWithEntry = false;
    EXPECT_TRUE(Drive(OpenSettings, [&setWithEntry] {
        const std::string dialog = WaitForWindow("提示");
        if (dialog.empty())
            return false;
        const WindowPicture shown(dialog, "settings-with-entry-dialog");
        setWithEntry = AutoStartBoxShows(shown, 1);
        return Click(dialog, 48, 143) && Click(dialog, 175, 177) && WaitForWindowGone(dialog);
    }));
    EXPECT_TRUE(setWithEntry) << "the auto-start box is ticked while the entry exists";
    EXPECT_EQ(g_pMainWnd->AutoStart, 0);
    EXPECT_FALSE(fs::exists(entryPath));

    // The close now hides the launcher into the tray instead of ending the program.
    g_pMainWnd->SendMsg(WM_CLOSE);
    ASSERT_NE(g_pMainWnd, nullptr);
    EXPECT_TRUE(WaitFor([] { return MappedWindow("OrvelVelmoor").empty(); }, 10)) << (Screenshot("launcher-hidden"), "");
    g_pMainWnd->ShowWindow(SW_SHOW);
    EXPECT_TRUE(WaitFor([] { return !MappedWindow("OrvelVelmoor").empty(); }, 10));
}

TEST_F(LauncherDialogsE2e, TheBossKeyFieldRefusesTypedKeysAndEnterAndEscapeEndTheDialog)
{
    ASSERT_EQ(g_pMainWnd->HotKey, 121u);
    constexpr DWORD kCtrlAltK = (HOTKEYF_CONTROL | HOTKEYF_ALT) * 65536u + 'K';
    constexpr RECT kField = CBosskey::kHotKeyFieldRect;
    std::atomic<int> result{0};
    std::vector<std::string> seen;  // the field's text after each key
    bool fieldUnchanged = false;
    EXPECT_TRUE(Drive([&result] { OpenBossKey(result); }, [&] {
        const std::string dialog = WaitForWindow("老板键");
        if (dialog.empty())
            return false;
        g_usleep(500000);  // drawn
        const WindowPicture before(dialog, "bosskey-before-keys");
        // Typed keys and Tab: refused, or the dialog's; the field keeps "F10".
        for (const char* key : {"k", "shift+k", "5", "space", "comma", "Tab"}) {
            if (!Keys(dialog, key))
                return false;
            seen.push_back(FieldText());
        }
        Screenshot("bosskey-refused-letter");
        const WindowPicture after(dialog, "bosskey-refused-letter-dialog");
        fieldUnchanged = before.IsValid() && after.IsValid() && before.Same(after, kField);
        if (!Keys(dialog, "ctrl+alt+k"))
            return false;
        seen.push_back(FieldText());
        Screenshot("bosskey-ctrl-alt-k");
        return Keys(dialog, "Return") && WaitForWindowGone(dialog);
    }));
    const std::vector<std::string> expected{"F10", "F10", "F10", "F10", "F10", "F10", "Ctrl + Alt + K"};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(fieldUnchanged) << "the field shows the same after the refused keys";
    EXPECT_EQ(result, IDOK) << "Enter is OK";
    EXPECT_EQ(g_pMainWnd->HotKey, kCtrlAltK);
    EXPECT_EQ(g_pMainWnd->HotKeyName, "Ctrl + Alt + K");
    EXPECT_TRUE(PressAndWait("ctrl+alt+k", false)) << "the new key hides the launcher";
    EXPECT_TRUE(PressAndWait("ctrl+alt+k", true));

    // Escape cancels: the key typed before it is not taken.
    EXPECT_TRUE(Drive([&result] { OpenBossKey(result); }, [] {
        const std::string dialog = WaitForWindow("老板键");
        return !dialog.empty() && Keys(dialog, "F10") && FieldText() == "F10" && Keys(dialog, "Escape") &&
               WaitForWindowGone(dialog);
    }));
    EXPECT_EQ(result, IDCANCEL) << "Escape is Cancel";
    EXPECT_EQ(g_pMainWnd->HotKey, kCtrlAltK);

    // F10 alone is a key the field takes: back to it with Enter.
    EXPECT_TRUE(Drive([&result] { OpenBossKey(result); }, [] {
        const std::string dialog = WaitForWindow("老板键");
        return !dialog.empty() && Keys(dialog, "F10") && Keys(dialog, "Return") && WaitForWindowGone(dialog);
    }));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(g_pMainWnd->HotKey, 121u);
    EXPECT_EQ(g_pMainWnd->HotKeyName, "F10");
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
        // The dialog is still there for another choice; Enter tries the key again, and Escape
        // answers the box as well.
        if (MappedWindow("老板键") != dialog || !Keys(dialog, "Return"))
            return false;
        const std::string again = WaitForWindow("velmoor-e2e");
        if (again.empty() || !Keys(again, "Escape") || !WaitForWindowGone(again))
            return false;
        // Still there; its close box ends it.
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
