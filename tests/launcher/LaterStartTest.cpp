// A later start's word reaching the running program: it brings the program forward as the
// tray's activation does, except for a hidden start.
#include "LauncherFixture.h"

#include "app/AppMessages.h"
#include "app/CKestrel.h"
#include "ui/game/CVavedGame.h"

namespace velmoor::test {
namespace {

// Adds nothing to the fixture; the name groups the tests.
class LaterStart : public LauncherFixture {};

TEST_F(LaterStart, AnyStartButAHiddenOneRestoresAndRaisesTheLauncher)
{
    struct Case {
        const char* word;
        int showCommand;
        bool shown;
    };
    // "ns" and an empty word bring the launcher forward from hidden or minimized; "-hh" leaves it
    // as it was.
    const Case cases[] = {
        {"ns", SW_HIDE, true},
        {"ns", SW_MINIMIZE, true},
        {"", SW_HIDE, true},
        {"-hh", SW_HIDE, false},
        {"-hh", SW_MINIMIZE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " after " + std::to_string(c.showCommand));
        Open();
        launcher->ShowWindow(c.showCommand);
        // State before the later start, for the cases that must change nothing.
        const bool visible = launcher->IsWindowVisible();
        const bool iconic = launcher->IsIconic();
        const int foregrounds = Native().Foregrounds();
        CKestrel::OnLaterStart(c.word);
        // Pumped so work the later start posted has run before the checks.
        platform->PumpMessages();
        if (c.shown) {
            EXPECT_TRUE(launcher->IsWindowVisible());
            EXPECT_FALSE(launcher->IsIconic());
            EXPECT_GT(Native().Foregrounds(), foregrounds) << "raised";
        } else {
            EXPECT_EQ(launcher->IsWindowVisible(), visible) << "left as it was";
            EXPECT_EQ(launcher->IsIconic(), iconic);
            EXPECT_EQ(Native().Foregrounds(), foregrounds);
        }
        // A fresh launcher per case, since each case starts from its own show command.
        delete launcher;
        launcher = nullptr;
    }
}

TEST_F(LaterStart, AfterAHiddenStartTheLauncherShowsWithItsAccessPage)
{
    // A hidden start leaves the access page unmade; the later start shows the launcher and makes
    // the page then.
    Open(CMainWnd::kStartHidden);
    CKestrel::OnLaterStart("ns");
    EXPECT_TRUE(launcher->IsWindowVisible());
    EXPECT_NE(launcher->AccessDialog, nullptr);
}

TEST_F(LaterStart, AnOpenGameWindowIsRestoredInsteadOfTheLauncher)
{
    Open();
    launcher->GameUrl = "http://127.0.0.1:9/game/play/";
    launcher->SendMsg(WM_GAME_OPEN);
    ASSERT_NE(launcher->GameWindow, nullptr);
    // With the game window open and minimized, the later start restores it and the launcher stays
    // hidden.
    launcher->GameWindow->ShowWindow(SW_MINIMIZE);
    CKestrel::OnLaterStart("ns");
    EXPECT_TRUE(launcher->GameWindow->IsWindowVisible());
    EXPECT_FALSE(launcher->GameWindow->IsIconic());
    EXPECT_FALSE(launcher->IsWindowVisible());
}

}  // namespace
}  // namespace velmoor::test
