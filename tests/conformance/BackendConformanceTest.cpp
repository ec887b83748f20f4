// One suite for every backend: the framework's promises (CWnd, CPlatform) hold the same on each.
// The cases use the framework's public calls only; IBackendDriver turns the loop and plays the
// user or the engine where a backend lets a test do that.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IBackendDriver.h"
#include "common/ScratchFolder.h"
#include "platform/CPlatform.h"
#include "platform/CWnd.h"
#include "web/CWebHost.h"
#include "web/RecordingCallbacks.h"

namespace velmoor::test {
namespace {

constexpr UINT kPosted = WM_USER + 1;
constexpr UINT kTrayCallback = WM_USER + 2;
constexpr UINT kFirstTimer = 1;
constexpr UINT kLaterTimer = 2;
// The later timer waits this many of the first timer's periods: a first timer still running
// after its kill would fire before it.
constexpr UINT kLaterTimerPeriods = 5;
constexpr RECT kWindowRect{40, 50, 360, 290};
// Creation's own messages: create, size, move.
constexpr std::size_t kCreationMessages = 3;

// A window that writes down the messages the framework promises about, in order.
class RecordingWnd : public CWnd {
public:
    bool Create(DWORD style = WS_POPUP, HWND owner = kNoWindow)
    {
        return CreateEx(0, "conformance", style, kWindowRect, owner, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        Record(message, wParam);
        if (message == kPosted) {
            postedOnUiThread = Platform().IsUiThread();
            ++posted;
        }
        if (onMessage)
            onMessage(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }

    std::vector<std::string> log;
    int posted = 0;
    bool postedOnUiThread = false;
    std::function<void(UINT message, WPARAM wParam)> onMessage;

private:
    void Record(UINT message, WPARAM wParam)
    {
        switch (message) {
        case WM_CREATE: log.push_back("create"); break;
        case WM_SIZE: log.push_back("size"); break;
        case WM_MOVE: log.push_back("move"); break;
        case WM_SHOWWINDOW: log.push_back(wParam ? "show" : "hide"); break;
        case WM_DESTROY: log.push_back("destroy"); break;
        default: break;
        }
    }
};

struct Backend {
    const char* name;
    BackendFactory make;
};

// The test's listing names the backend, not the factory's bytes.
void PrintTo(const Backend& backend, std::ostream* out)
{
    *out << backend.name;
}

class BackendConformance : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        driver = GetParam().make();
        std::string whyNot;
        if (!driver->Install(whyNot))
            GTEST_SKIP() << whyNot;
    }

    // Lets the backend take what the last steps queued (its reports of them included).
    void Settle()
    {
        bool reached = false;
        Platform().PostTask([&reached] { reached = true; });
        ASSERT_TRUE(driver->RunUntil([&reached] { return reached; }));
    }

    std::unique_ptr<IBackendDriver> driver;
};

// Creation reports create, size and move before the window shows; showing, hiding and the end
// each report once, in the order they were asked for.
TEST_P(BackendConformance, WindowMessagesArriveInOrder)
{
    struct Case {
        const char* name;
        DWORD style;
        std::vector<int> afterCreation;  // show commands
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"hidden", WS_POPUP, {}, {"create", "size", "move", "destroy"}},
        {"visible at creation", WS_POPUP | WS_VISIBLE, {}, {"create", "size", "move", "show", "destroy"}},
        {"shown then hidden", WS_POPUP, {SW_SHOW, SW_HIDE}, {"create", "size", "move", "show", "hide", "destroy"}},
        {"shown twice", WS_POPUP, {SW_SHOW, SW_SHOW}, {"create", "size", "move", "show", "destroy"}},
    };
    for (const Case& c : cases) {
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.Create(c.style)) << c.name;
        for (const int command : c.afterCreation) {
            wnd.ShowWindow(command);
            Settle();
            EXPECT_EQ(wnd.IsWindowVisible() != FALSE, command != SW_HIDE) << c.name;
        }
        wnd.DestroyWindow();
        // What the window system reports of a window's later moves and sizes is its own matter.
        std::vector<std::string> log;
        for (std::size_t i = 0; i < wnd.log.size(); ++i) {
            if (i < kCreationMessages || (wnd.log[i] != "size" && wnd.log[i] != "move"))
                log.push_back(wnd.log[i]);
        }
        EXPECT_EQ(log, c.log) << c.name;
    }
}

// An owned window leaves the screen with its owner and comes back with it; one the program hid
// itself stays hidden.
TEST_P(BackendConformance, OwnedWindowsGoAndComeWithTheirOwner)
{
    struct Case {
        const char* name;
        int away;
        int back;
        bool ownedHiddenByProgram;
    };
    const Case cases[] = {
        {"hidden and shown", SW_HIDE, SW_SHOW, false},
        {"minimised and restored", SW_MINIMIZE, SW_RESTORE, false},
        {"hidden by the program first", SW_HIDE, SW_SHOW, true},
    };
    for (const Case& c : cases) {
        RecordingWnd owner;
        RecordingWnd owned;
        ASSERT_TRUE(owner.Create(WS_POPUP | WS_VISIBLE)) << c.name;
        ASSERT_TRUE(owned.Create(WS_POPUP | WS_VISIBLE, owner.GetSafeHwnd())) << c.name;
        if (c.ownedHiddenByProgram)
            owned.ShowWindow(SW_HIDE);
        Settle();
        owner.ShowWindow(c.away);
        Settle();
        EXPECT_FALSE(owned.IsWindowVisible()) << c.name;
        owner.ShowWindow(c.back);
        Settle();
        EXPECT_TRUE(owner.IsWindowVisible()) << c.name;
        EXPECT_EQ(owned.IsWindowVisible() != FALSE, !c.ownedHiddenByProgram) << c.name;
    }
}

// A timer repeats until killed: a later, slower timer fires after the killed one's last time.
TEST_P(BackendConformance, TimersRepeatAndStopWhenKilled)
{
    struct Case {
        UINT elapseMs;
        int firings;
    };
    const Case cases[] = {{1, 3}, {20, 2}};
    for (const Case& c : cases) {
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.Create());
        int firings = 0;
        int firingsWhenLaterFired = -1;
        wnd.onMessage = [&](UINT message, WPARAM id) {
            if (message != WM_TIMER)
                return;
            if (id == kFirstTimer && ++firings == c.firings) {
                wnd.KillTimer(kFirstTimer);
                wnd.SetTimer(kLaterTimer, c.elapseMs * kLaterTimerPeriods);
            } else if (id == kLaterTimer) {
                wnd.KillTimer(kLaterTimer);
                firingsWhenLaterFired = firings;
            }
        };
        wnd.SetTimer(kFirstTimer, c.elapseMs);
        ASSERT_TRUE(driver->RunUntil([&] { return firingsWhenLaterFired >= 0; })) << c.elapseMs;
        EXPECT_EQ(firingsWhenLaterFired, c.firings) << c.elapseMs;
        wnd.onMessage = nullptr;
        wnd.DestroyWindow();
    }
}

// Work handed over by a worker runs on the user-interface thread, whichever way it was handed.
TEST_P(BackendConformance, WorkFromAWorkerRunsOnTheUiThread)
{
    struct Case {
        const char* name;
        std::function<void(HWND target, std::atomic<bool>& ranOnUi)> handOver;
    };
    const Case cases[] = {
        {"posted message", [](HWND target, std::atomic<bool>&) { Platform().Post({target, kPosted, 0, 0}); }},
        {"posted task",
         [](HWND, std::atomic<bool>& ranOnUi) { Platform().PostTask([&ranOnUi] { ranOnUi = Platform().IsUiThread(); }); }},
        {"call that waits",
         [](HWND, std::atomic<bool>& ranOnUi) { Platform().RunOnUiThread([&ranOnUi] { ranOnUi = Platform().IsUiThread(); }); }},
    };
    for (const Case& c : cases) {
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.Create()) << c.name;
        std::atomic<bool> ranOnUi{false};
        std::atomic<bool> workerDone{false};
        const HWND target = wnd.GetSafeHwnd();
        ASSERT_TRUE(Platform().Workers().Start([&, target] {
            c.handOver(target, ranOnUi);
            workerDone = true;
        })) << c.name;
        ASSERT_TRUE(driver->RunUntil([&] { return workerDone && (ranOnUi || wnd.posted > 0); })) << c.name;
        EXPECT_TRUE(ranOnUi || wnd.postedOnUiThread) << c.name;
        wnd.DestroyWindow();
    }
}

// A key combination is the program's once: a second registration fails until it is given back.
TEST_P(BackendConformance, HotKeysAnswerRegistration)
{
    constexpr int kId = 1;
    constexpr int kOtherId = 2;
    constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT;
    constexpr UINT kKey = 'K';
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create());
    const HWND h = wnd.GetSafeHwnd();
    struct Step {
        const char* name;
        std::function<bool()> call;
        bool answer;
    };
    const Step steps[] = {
        {"register", [&] { return Platform().RegisterHotKey(h, kId, kModifiers, kKey); }, true},
        {"same id again", [&] { return Platform().RegisterHotKey(h, kId, kModifiers, kKey); }, false},
        {"same keys, other id", [&] { return Platform().RegisterHotKey(h, kOtherId, kModifiers, kKey); }, false},
        {"unregister", [&] { return Platform().UnregisterHotKey(h, kId); }, true},
        {"unregister again", [&] { return Platform().UnregisterHotKey(h, kId); }, false},
        {"register after giving back", [&] { return Platform().RegisterHotKey(h, kId, kModifiers, kKey); }, true},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.call(), step.answer) << step.name;

    UINT pressed = 0;
    wnd.onMessage = [&pressed](UINT message, WPARAM id) {
        if (message == WM_HOTKEY)
            pressed = static_cast<UINT>(id);
    };
    std::string whyNot;
    const bool canPress = driver->PressHotKey(kModifiers, kKey, whyNot);
    if (canPress) {
        EXPECT_TRUE(driver->RunUntil([&pressed] { return pressed == kId; }));
    }
    wnd.onMessage = nullptr;
    EXPECT_TRUE(Platform().UnregisterHotKey(h, kId));
    if (!canPress)
        GTEST_SKIP() << "registration checked; the press: " << whyNot;
}

// A tray icon's menu item reaches the icon's owner as WM_COMMAND with the item's command.
TEST_P(BackendConformance, TrayMenuCommandsReachTheOwner)
{
    constexpr UINT kOpen = 301;
    constexpr UINT kExit = 302;
    RecordingWnd owner;
    ASSERT_TRUE(owner.Create());
    TrayIconParams params;
    params.owner = owner.GetSafeHwnd();
    params.id = 1;
    params.callbackMessage = kTrayCallback;
    params.tip = "conformance";
    params.menu = {{kOpen, "Conformance open"}, {kExit, "Conformance exit"}};
    const std::unique_ptr<CTrayIcon> icon = Platform().CreateTrayIcon(params);
    ASSERT_NE(icon, nullptr);
    for (const UINT command : {kExit, kOpen}) {
        std::vector<UINT> commands;
        owner.onMessage = [&commands](UINT message, WPARAM wParam) {
            if (message == WM_COMMAND)
                commands.push_back(static_cast<UINT>(wParam));
        };
        std::string whyNot;
        if (!driver->ChooseTrayCommand(*icon, command, whyNot))
            GTEST_SKIP() << whyNot;
        ASSERT_TRUE(driver->RunUntil([&commands] { return !commands.empty(); })) << command;
        Settle();
        EXPECT_EQ(commands, std::vector<UINT>{command});
    }
    owner.onMessage = nullptr;
}

// A local page loads in a web view and its script calls `window.external`: each call reaches the
// window's callbacks and answers the page, which goes on to its next call.
TEST_P(BackendConformance, LocalPageCallsTheWindowsExternal)
{
    constexpr UINT kViewId = 9;
    std::string whyNot;
    if (!driver->CanRunPages(whyNot))
        GTEST_SKIP() << whyNot;
    const ScratchFolder scratch("velmoor-conformance-" + driver->Name());
    const std::filesystem::path page = scratch.Path() / "page.html";
    std::ofstream(page) << "<html><body><script>\n"
                           "try {\n"
                           "  window.external.OpenGameWindowNew('page', 'first', '');\n"
                           "  window.external.OpenGameWindowNew('page', 'answered', '');\n"
                           "} catch (e) {}\n"
                           "</script></body></html>\n";
    const std::string url = "file://" + page.string();
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(WS_POPUP | WS_VISIBLE));
    RecordingCallbacks callbacks;
    {
        CWebHost web(false, &callbacks);
        ASSERT_TRUE(web.Create(wnd, {0, 0, RectWidth(kWindowRect), RectHeight(kWindowRect)}, kViewId, nullptr));
        web.Navigate(url);
        driver->LetPageRun(url, {{"OpenGameWindowNew", {"page", "first", ""}},
                                 {"OpenGameWindowNew", {"page", "answered", ""}}});
        EXPECT_TRUE(driver->RunUntil([&callbacks] { return callbacks.calls.size() >= 2; }));
        EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"OnOpenGameWindowNew(page,first,,0)",
                                                             "OnOpenGameWindowNew(page,answered,,0)"}));
        web.TearDown();
    }
    wnd.DestroyWindow();
}

// The backends this build has: the GTK one is Linux's, the Windows one Windows'.
std::vector<Backend> BuildBackends()
{
#ifdef _WIN32
    return {Backend{"Fake", MakeFakeDriver}, Backend{"Win32", MakeWin32Driver}};
#else
    return {Backend{"Fake", MakeFakeDriver}, Backend{"Gtk", MakeGtkDriver}};
#endif
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendConformance, ::testing::ValuesIn(BuildBackends()),
                         [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoor::test
