/*
 * Tests how the fake platform delivers window messages to CWnd handlers: the order of
 * notifications on creation, when show, move and size are reported, timers, posting across
 * threads, key routing through owners, system commands, modal dialogs and the application's run.
 * RecordingWnd adds one text entry per handler call, so most tests clear the log after creation
 * and compare the exact sequence they expect. Each fixture test starts from a freshly installed
 * fake platform.
 */
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CDialog.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/MessageBox.h"
#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

// Records the messages its handlers see, in order.
class RecordingWnd : public CWnd {
public:
    std::vector<std::string> log;
    // When set, PreTranslateMessage claims Escape so it never reaches OnKeyDown.
    bool swallowEscape = false;
    // Returned from OnCreate; the failed-creation test sets −1 to make creation fail.
    int createResult = 0;
    std::function<void(RecordingWnd&, UINT)> onTimer;  // runs after the timer is logged

    bool Create(HWND owner = kNoWindow)
    {
        // The rectangle 10,20 to 110,70 is why creation reports a 100 × 50 size and a move to
        // 10,20.
        return CreateEx(0, "rec", WS_POPUP, {10, 20, 110, 70}, owner, 7);
    }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN) {
            log.push_back("pre " + std::to_string(msg->wParam));
            // Every key down is logged first; returning TRUE then stops it before dispatch.
            if (swallowEscape && msg->wParam == VK_ESCAPE)
                return TRUE;
        }
        return FALSE;
    }

protected:
    int OnCreate() override
    {
        log.push_back("create");
        return createResult;
    }
    void OnDestroy() override { log.push_back("destroy"); }
    void OnShowWindow(BOOL show, UINT) override { log.push_back(show ? "show" : "hide"); }
    void OnMove(int x, int y) override { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void OnSize(UINT, int cx, int cy) override { log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    void OnTimer(UINT id) override
    {
        log.push_back("timer " + std::to_string(id));
        if (onTimer)
            onTimer(*this, id);
    }
    void OnKeyDown(UINT vk, UINT, UINT) override { log.push_back("key " + std::to_string(vk)); }
    void OnClose() override
    {
        log.push_back("close");
        // Logs, then leaves the close to the base handler.
        CWnd::OnClose();
    }
};

class WindowMessages : public ::testing::Test {
protected:
    void SetUp() override { platform = &CFakePlatform::InstallNew(); }
    CFakePlatform* platform = nullptr;
};

TEST_F(WindowMessages, CreationSendsCreateSizeAndMoveInOrder)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Create());
    // Size is reported before move, both after create.
    EXPECT_EQ(w.log, (std::vector<std::string>{"create", "size 100x50", "move 10,20"}));
    RECT r{};
    w.GetWindowRect(r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 70);
}

TEST_F(WindowMessages, FailedCreationLeavesNoWindow)
{
    RecordingWnd w;
    w.createResult = -1;
    EXPECT_FALSE(w.Create());
    EXPECT_FALSE(w.IsWindow());
    // A failed OnCreate is still followed by OnDestroy.
    EXPECT_EQ(w.log, (std::vector<std::string>{"create", "destroy"}));
}

TEST_F(WindowMessages, ShowWindowTellsTheWindowOnlyWhenVisibilityChanges)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Create());
    w.log.clear();
    // ShowWindow returns whether the window was visible before the call; creation leaves it
    // hidden, so the first show returns FALSE, and only the two real changes reach OnShowWindow.
    EXPECT_FALSE(w.ShowWindow(SW_SHOW));
    EXPECT_TRUE(w.ShowWindow(SW_SHOW));
    EXPECT_TRUE(w.ShowWindow(SW_HIDE));
    EXPECT_FALSE(w.ShowWindow(SW_HIDE));
    EXPECT_EQ(w.log, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(WindowMessages, MoveWindowReportsOnlyWhatChanged)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Create());
    w.log.clear();
    // The first call repeats the creation rectangle and reports nothing; a new x then gives only a
    // move, and a new width only a size.
    w.MoveWindow(10, 20, 100, 50);
    w.MoveWindow(11, 20, 100, 50);
    w.MoveWindow(11, 20, 90, 50);
    EXPECT_EQ(w.log, (std::vector<std::string>{"move 11,20", "size 90x50"}));
}

TEST_F(WindowMessages, TimersRepeatUntilKilledAndDieWithTheWindow)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Create());
    w.log.clear();
    w.SetTimer(3, 100);
    // A 100 ms period over 250 ms fires at 100 and 200.
    platform->AdvanceClock(250);
    EXPECT_EQ(w.log, (std::vector<std::string>{"timer 3", "timer 3"}));
    w.SetTimer(3, 100);  // restarts: due 100 ms from now
    // Restarted just now, the timer is still 1 ms short, so nothing new fires.
    platform->AdvanceClock(99);
    EXPECT_EQ(w.log.size(), 2u);
    w.KillTimer(3);
    platform->AdvanceClock(1000);
    EXPECT_EQ(w.log.size(), 2u);
    w.SetTimer(4, 10);
    const HWND h = w.GetSafeHwnd();
    w.DestroyWindow();
    // The handle is kept because it is needed after the window is gone; destroying the window must
    // remove its timers.
    EXPECT_FALSE(platform->IsTimerSet(h, 4));
}

TEST_F(WindowMessages, ATimerHandlerMayKillOrRestartItsOwnTimer)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Create());
    w.log.clear();
    w.onTimer = [](RecordingWnd& self, UINT id) {
        if (id == 1)
            self.KillTimer(1);
        else if (id == 2)
            self.SetTimer(2, 300);  // every period after the first is longer
    };
    w.SetTimer(1, 100);
    w.SetTimer(2, 100);
    // At 100 ms both fire; timer 1 kills itself and timer 2 resets itself to 300 ms.
    platform->AdvanceClock(100);
    EXPECT_EQ(w.log, (std::vector<std::string>{"timer 1", "timer 2"}));
    EXPECT_FALSE(platform->IsTimerSet(w.GetSafeHwnd(), 1));
    EXPECT_EQ(platform->TimerDueIn(w.GetSafeHwnd(), 2), 300);
    platform->AdvanceClock(1000);
    // Over the next 1000 ms timer 2 fires at 300, 600 and 900 ms: three more entries.
    EXPECT_EQ(w.log, (std::vector<std::string>{"timer 1", "timer 2", "timer 2", "timer 2", "timer 2"}));
}

TEST_F(WindowMessages, PostedMessagesToAGoneWindowAreDropped)
{
    auto w = std::make_unique<RecordingWnd>();
    ASSERT_TRUE(w->Create());
    const HWND h = w->GetSafeHwnd();
    // One WM_CLOSE is queued before the object is destroyed and another is posted to the stale
    // handle afterwards; pumping must drop both.
    w->PostMsg(WM_CLOSE);
    w.reset();
    platform->Post({h, WM_CLOSE, 0, 0});
    platform->PumpMessages();  // must not touch the dead window
    RecordingWnd other;
    ASSERT_TRUE(other.Create());
    EXPECT_NE(other.GetSafeHwnd(), h) << "handles are never reused";
}

TEST_F(WindowMessages, WorkerThreadsPostAndWaitForTheUserInterfaceThread)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Create());
    w.log.clear();
    std::atomic<int> answer{0};
    // The next box is answered IDCANCEL without a user.
    platform->ScriptAnswer(IDCANCEL);
    std::thread worker([&] {
        // Both the posted timer and the box request come from the worker and wait in the queue the
        // test thread pumps.
        Platform().Post({w.GetSafeHwnd(), WM_TIMER, 9, 0});
        answer = ShowMessageBox("text", "caption", MB_OKCANCEL);  // waits for the pump
    });
    // The test thread plays the user-interface loop until the worker's box returns; no box answer
    // is 0, so 0 means still waiting.
    while (answer == 0)
        platform->PumpMessages();
    worker.join();
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(w.log, (std::vector<std::string>{"timer 9"}));
    ASSERT_EQ(platform->ShownBoxes().size(), 1u);
    EXPECT_EQ(platform->ShownBoxes()[0].caption, "caption");
}

TEST_F(WindowMessages, KeysPassTheOwnerChainBeforeTheTarget)
{
    RecordingWnd owner;
    ASSERT_TRUE(owner.Create());
    RecordingWnd popup;
    ASSERT_TRUE(popup.Create(owner.GetSafeHwnd()));
    owner.log.clear();
    popup.log.clear();
    owner.swallowEscape = true;
    platform->KeyDown(popup, 'A');
    platform->KeyDown(popup, VK_ESCAPE);
    // 65 is 'A' and 27 is VK_ESCAPE. The popup and its owner both see each key in
    // PreTranslateMessage; the owner claims Escape, so only 'A' reaches the popup's OnKeyDown.
    EXPECT_EQ(popup.log, (std::vector<std::string>{"pre 65", "key 65", "pre 27"}));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"pre 65", "pre 27"}));
}

TEST_F(WindowMessages, SystemCommandsDragMinimiseMaximiseAndClose)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Create());
    w.ShowWindow(SW_SHOW);
    w.SendMsg(WM_SYSCOMMAND, SC_DRAGMOVE);
    EXPECT_EQ(CFakePlatform::NativeOf(w)->MoveDrags(), 1);
    EXPECT_FALSE(CFakePlatform::NativeOf(w)->DragFrom().has_value()) << "no point: where the pointer is";
    // MakeLParam packs 120 and 45 as the point the drag starts from.
    w.SendMsg(WM_SYSCOMMAND, SC_DRAGMOVE, MakeLParam(120, 45));
    ASSERT_TRUE(CFakePlatform::NativeOf(w)->DragFrom().has_value());
    EXPECT_EQ(CFakePlatform::NativeOf(w)->DragFrom()->x, 120);
    EXPECT_EQ(CFakePlatform::NativeOf(w)->DragFrom()->y, 45);
    w.SendMsg(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(w.IsIconic());
    w.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(w.IsIconic());
    w.SendMsg(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_TRUE(w.IsZoomed());
    // Closing through the system command leaves no window.
    w.SendMsg(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_FALSE(w.IsWindow());
}

class EndingDialog : public CDialog {
public:
    EndingDialog() : CDialog(126) {}
    bool initialised = false;
    using CDialog::OnOK;

protected:
    BOOL OnInitDialog() override
    {
        initialised = true;
        return TRUE;
    }
};

TEST_F(WindowMessages, ModalDialogReturnsItsResult)
{
    EndingDialog dlg;
    // The scripted callback runs while the dialog is modal and ends it with IDOK, which DoModal
    // then returns.
    platform->ScriptModal([](CWnd& wnd) { static_cast<EndingDialog&>(wnd).EndDialog(IDOK); });
    EXPECT_EQ(dlg.DoModal(kNoWindow), IDOK);
    EXPECT_TRUE(dlg.initialised);
    EXPECT_FALSE(dlg.IsWindow());
}

class CountingApp : public CWinApp {
public:
    bool makeWindow = true;
    RecordingWnd* wnd = nullptr;
    // The main window is made only when makeWindow is set; TRUE is returned either way so Run goes
    // on to decide.
    BOOL InitInstance() override
    {
        if (makeWindow) {
            wnd = new RecordingWnd;
            wnd->Create();
            m_pMainWnd = wnd;
            wnd->PostMsg(WM_CLOSE);  // the loop runs it, and its end ends the loop
        }
        return TRUE;
    }
};

TEST_F(WindowMessages, ApplicationRunJoinsTheArgumentsAndEndsWithTheMainWindow)
{
    CountingApp app;
    // The program path is dropped and the rest joined with single spaces; the title is the path's
    // last part without its extension.
    EXPECT_EQ(app.Run({"/opt/velmoor/velmoor.bin", "-hh", "3"}), 0);
    EXPECT_EQ(app.m_lpCmdLine, "-hh 3");
    EXPECT_EQ(app.m_appTitle, "velmoor");
    EXPECT_TRUE(platform->QuitRequested());
    EXPECT_FALSE(app.wnd->IsWindow());
    // The window was allocated in InitInstance, so the test frees it after checking.
    delete app.wnd;

    // The system's own text (Windows') keeps its quotes and spaces; a program path with
    // backslashes still gives the title.
    CountingApp quoted;
    quoted.makeWindow = false;
    // When this second argument is given it becomes m_lpCmdLine unchanged, in place of the joined
    // arguments.
    quoted.Run({"C:\\Games\\vuvedaredod.exe", "-hh"}, " \"-hh\" ");
    EXPECT_EQ(quoted.m_lpCmdLine, " \"-hh\" ");
    EXPECT_EQ(quoted.m_appTitle, "vuvedaredod");

    CountingApp windowless;
    windowless.makeWindow = false;
    // With no main window Run returns 1.
    EXPECT_EQ(windowless.Run({"velmoor"}), 1) << "no main window: nothing to run";
}

}  // namespace
}  // namespace velmoor
