/*
 * Drives the launcher's ways of closing (its close button, Alt+F4, the tray's exit command 40007
 * and Escape) and checks the exit prompt, whether the launcher ends or hides, and what it leaves
 * registered and saved. Each table case gets its own fake platform and settings file before Open,
 * scripts the prompt's answer and then closes one way. A launcher that ends deletes itself, so the
 * tests only clear their pointer; one that lives on is deleted by the test.
 */
#include "LauncherFixture.h"

namespace velmoor::test {
namespace {

class LauncherClosePath : public LauncherFixture {
protected:
    // Moves onto the button before the release, as a real click would.
    void ClickClose()
    {
        const RECT& r = launcher->ButtonRects[CMainWnd::Close];
        platform->MouseMove(*launcher, r.left + 5, r.top + 5);
        platform->LButtonUp(*launcher, r.left + 5, r.top + 5);
    }
};

enum class Way { CloseButton, AltF4, TrayExit };

struct CloseCase {
    const char* what;
    int closeType;
    Way way;
    int answer;  // to the exit prompt
    bool prompted;
    bool exits;
    bool hidden;
};

TEST_F(LauncherClosePath, ObeysCloseTypeAndTheExitRequest)
{
    // CloseType 0 and 2 end the launcher on OK, 1 hides it to the tray; a cancelled prompt leaves
    // it shown; the tray's exit ends it with no prompt even under hide to tray.
    const CloseCase cases[] = {
        {"close button, not chosen, OK", 0, Way::CloseButton, IDOK, true, true, true},
        {"close button, not chosen, cancel", 0, Way::CloseButton, IDCANCEL, true, false, false},
        {"close button, hide to tray, OK", 1, Way::CloseButton, IDOK, true, false, true},
        {"close button, exit, OK", 2, Way::CloseButton, IDOK, true, true, true},
        {"Alt+F4, not chosen, OK", 0, Way::AltF4, IDOK, true, true, true},
        {"Alt+F4, hide to tray, OK", 1, Way::AltF4, IDOK, true, false, true},
        {"Alt+F4, cancel", 2, Way::AltF4, IDCANCEL, true, false, false},
        {"tray exit, hide to tray", 1, Way::TrayExit, IDOK, false, true, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new platform per case, so shown boxes and registrations start empty.
        platform = &CFakePlatform::InstallNew();
        WriteSettings("[tavu]\nstart=1\nCloseType=" + std::to_string(c.closeType) + "\n");
        Open();
        // Set before the close so the prompt gets this answer.
        platform->ScriptAnswer(c.answer);
        switch (c.way) {
        case Way::CloseButton: ClickClose(); break;
        case Way::AltF4: platform->KeyDown(*launcher, VK_F4, true); break;
        case Way::TrayExit: launcher->SendMsg(WM_COMMAND, 40007); break;
        }
        ASSERT_EQ(platform->ShownBoxes().size(), c.prompted ? 1u : 0u);
        if (c.prompted) {
            EXPECT_EQ(platform->ShownBoxes()[0].text, "确定要退出吗？");
            EXPECT_EQ(platform->ShownBoxes()[0].caption, "退出提示");
            EXPECT_EQ(platform->ShownBoxes()[0].type, MB_OKCANCEL | MB_ICONQUESTION);
            EXPECT_EQ(platform->ShownBoxes()[0].defaultAnswer, IDOK) << "Enter exits";
        }
        EXPECT_EQ(Closed(), c.exits);
        EXPECT_EQ(platform->QuitRequested(), false) << "no message loop runs here, but the launcher was not main";
        // A launcher that lives on keeps its boss key registered and must be deleted here.
        if (!c.exits) {
            EXPECT_EQ(!launcher->IsWindowVisible(), c.hidden);
            EXPECT_EQ(platform->RegisteredHotKeyCount(), 1u);
            delete launcher;
        } else {
            EXPECT_EQ(platform->RegisteredHotKeyCount(), 0u) << "the boss key is released at exit";
            // The settings file held no hotkey line, so 121, the default F10, is what the exit
            // writes.
            EXPECT_EQ(Setting("hotkey"), "121");
        }
        launcher = nullptr;
    }
}

TEST_F(LauncherClosePath, EscapeIsSwallowed)
{
    Open();
    platform->KeyDown(*launcher, VK_ESCAPE);
    EXPECT_TRUE(platform->ShownBoxes().empty());
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(launcher->IsWindowVisible());
}

TEST_F(LauncherClosePath, ClosingTheMainWindowEndsTheMessageLoop)
{
    Open();
    // Only a launcher set as the main window asks the message loop to quit when it closes.
    platform->SetMainWindow(launcher->GetSafeHwnd());
    launcher->SendMsg(WM_COMMAND, 40007);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(platform->QuitRequested());
}

TEST_F(LauncherClosePath, HiddenStartClosesWithoutEverMakingTheAccessDialog)
{
    Open(CMainWnd::kStartHidden);
    EXPECT_FALSE(launcher->IsWindowVisible());
    EXPECT_EQ(launcher->AccessDialog, nullptr);
    launcher->SendMsg(WM_COMMAND, 40007);
    EXPECT_TRUE(Closed());
}

}  // namespace
}  // namespace velmoor::test

namespace velmoor::test {
namespace {

class LauncherEarlyClose : public LauncherFixture {};

TEST_F(LauncherEarlyClose, ClosingBeforeTheAccessPageIsMadeLeavesNothingBehind)
{
    // Constructed without pumping, so the access page's creation is still pending at the close.
    launcher = new CMainWnd(CMainWnd::kStartNormal, ModuleFolder());  // no message loop round yet
    EXPECT_EQ(launcher->AccessDialog, nullptr);
    launcher->SendMsg(WM_COMMAND, 40007);
    ASSERT_TRUE(Closed());
    platform->PumpMessages();  // the pending creation finds no launcher and does nothing
    // The launcher deleted itself at the close.
    launcher = nullptr;
}

}  // namespace
}  // namespace velmoor::test
