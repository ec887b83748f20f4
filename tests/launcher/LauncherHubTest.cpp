/*
 * Drives the launcher window through the fake platform to check the boss hot key, the hand-off to
 * the game window, the access dialog and the start-up timers. Each test calls Open() and then
 * presses hot keys, posts or sends messages and advances the fake clock, reading results from
 * public members of launcher and its game window. SendMsg takes effect at once, while PostMsg
 * needs PumpMessages before anything changes. GameWindowTest uses the same fixture, opens a game
 * through WM_GAME_OPEN and inspects the fake web view stored under CVavedGame::kBrowserId.
 */
#include "LauncherFixture.h"

#include "app/AppMessages.h"
#include "support/NetworkState.h"
#include "ui/game/CVavedGame.h"
#include "tests/fake/CFakeWebView.h"
#include "ui/launcher/CWebDlg.h"

namespace velmoor::test {
namespace {

class LauncherHub : public LauncherFixture {
protected:
    void TearDown() override
    {
        // TimersAreOneShotAndTheDateIsStampedOnce installs a probe that captures a local by
        // reference, so the probe is cleared before the fixture tears down and later code cannot
        // call into a finished test frame.
        SetNetworkProbe({});
        LauncherFixture::TearDown();
    }
};

TEST_F(LauncherHub, BossKeyTogglesTheLauncherWithoutAGame)
{
    Open();
    ASSERT_TRUE(platform->IsHotKeyRegistered(0, VK_F10));
    // Each press flips the launcher's visibility, and showing it again also raises it, which the
    // foreground count records.
    platform->PressHotKey(0, VK_F10);
    EXPECT_FALSE(launcher->IsWindowVisible());
    platform->PressHotKey(0, VK_F10);
    EXPECT_TRUE(launcher->IsWindowVisible());
    EXPECT_GT(Native().Foregrounds(), 0);
}

TEST_F(LauncherHub, BossKeyWithModifiersIsRegisteredWithTheirSystemFlags)
{
    // shift 1, control 2, alt 4 in the stored value; MOD_SHIFT 4, MOD_CONTROL 2, MOD_ALT 1 when registered.
    WriteSettings("[tavu]\nstart=1\nhotkey=" + std::to_string((5 << 16) | 'Q') + "\n");
    Open();
    // The stored value keeps the modifiers in the high word: 5 is shift (1) plus alt (4), so
    // registration must map it to MOD_SHIFT | MOD_ALT with 'Q' as the key.
    EXPECT_TRUE(platform->IsHotKeyRegistered(MOD_SHIFT | MOD_ALT, 'Q'));
}

TEST_F(LauncherHub, ATakenBossKeyIsIgnored)
{
    // Registration of the default key fails here, and Open must still finish with the window shown
    // and nothing registered.
    platform->MarkHotKeyTaken(0, VK_F10);
    Open();
    EXPECT_EQ(platform->RegisteredHotKeyCount(), 0u);
    EXPECT_TRUE(launcher->IsWindowVisible());
}

TEST_F(LauncherHub, GameOpenHidesTheLauncherAndReusesAnOpenGame)
{
    Open();
    // The game window navigates to GameUrl, so the address and server name are set before
    // WM_GAME_OPEN.
    launcher->GameUrl = "http://127.0.0.1:9/game/play/";
    launcher->ServerName = "Server A";
    launcher->SendMsg(WM_GAME_OPEN);
    ASSERT_NE(launcher->GameWindow, nullptr);
    CVavedGame* game = launcher->GameWindow.get();
    EXPECT_TRUE(game->IsWindowVisible());
    EXPECT_TRUE(game->IsZoomed()) << "opens maximised while MaximisedGame is set";
    EXPECT_FALSE(launcher->IsWindowVisible());

    // Showing the launcher and opening again must hide it once more and keep the same CVavedGame
    // rather than create a second one.
    launcher->ShowWindow(SW_SHOW);
    launcher->SendMsg(WM_GAME_OPEN);
    EXPECT_EQ(launcher->GameWindow.get(), game);
    EXPECT_FALSE(launcher->IsWindowVisible());

    // With a game open the boss key toggles only the game window.
    platform->PressHotKey(0, VK_F10);
    EXPECT_FALSE(game->IsWindowVisible());
    EXPECT_FALSE(launcher->IsWindowVisible());
    platform->PressHotKey(0, VK_F10);
    EXPECT_TRUE(game->IsWindowVisible());

    // WM_GAME_EXIT is posted, so only after PumpMessages is the game pointer reset and the
    // launcher shown again.
    launcher->PostMsg(WM_GAME_EXIT);
    platform->PumpMessages();
    EXPECT_EQ(launcher->GameWindow, nullptr);
    EXPECT_TRUE(launcher->IsWindowVisible());
}

TEST_F(LauncherHub, VipUserInfoReachesOnlyAnOpenGame)
{
    Open();
    launcher->VipUserText = "u|1|2";
    launcher->PostMsg(WM_VIP_USERINFO);
    // A posted VIP message with no game open must be dropped without error.
    platform->PumpMessages();  // no game: nothing happens
    // With MaximisedGame cleared the game opens restored, not zoomed.
    launcher->MaximisedGame = 0;
    launcher->SendMsg(WM_GAME_OPEN);
    ASSERT_NE(launcher->GameWindow, nullptr);
    EXPECT_FALSE(launcher->GameWindow->IsZoomed());
    // An empty VipUserText leaves the game's VipInfo empty, while "u|1|2" reaches it unchanged.
    launcher->VipUserText.clear();
    launcher->PostMsg(WM_VIP_USERINFO);
    platform->PumpMessages();
    EXPECT_EQ(launcher->GameWindow->VipInfo(), "");
    launcher->VipUserText = "u|1|2";
    launcher->PostMsg(WM_VIP_USERINFO);
    platform->PumpMessages();
    EXPECT_EQ(launcher->GameWindow->VipInfo(), "u|1|2");
}

TEST_F(LauncherHub, HiddenStartMakesTheAccessDialogAtTheFirstShowing)
{
    // A hidden start creates no access dialog until the launcher is first shown.
    Open(CMainWnd::kStartHidden);
    EXPECT_EQ(launcher->AccessDialog, nullptr);
    platform->PressHotKey(0, VK_F10);
    EXPECT_TRUE(launcher->IsWindowVisible());
    ASSERT_NE(launcher->AccessDialog, nullptr);
    // The counter proves the dialog was created exactly once.
    EXPECT_EQ(launcher->AccessDialogCreated, 1);
    EXPECT_FALSE(launcher->AccessDialog->IsWindowVisible()) << "waits for its first page";
}

TEST_F(LauncherHub, AccessDialogFollowsTheLauncher)
{
    Open();
    ASSERT_NE(launcher->AccessDialog, nullptr);
    // The dialog keeps a fixed offset of 471 by 227 and a size of 546 by 384, so a launcher at
    // (100, 50) puts it at (571, 277) through (1117, 661).
    launcher->MoveWindow(100, 50, 1200, 815);
    RECT r{};
    launcher->AccessDialog->GetWindowRect(r);
    EXPECT_EQ(r.left, 100 + 471);
    EXPECT_EQ(r.top, 50 + 227);
    EXPECT_EQ(RectWidth(r), 546);
    EXPECT_EQ(RectHeight(r), 384);
    // With PageLoadPending cleared the dialog follows the launcher's hide and show; while a page
    // is pending it stays hidden.
    launcher->PageLoadPending = 0;
    launcher->ShowWindow(SW_HIDE);
    EXPECT_FALSE(launcher->AccessDialog->IsWindowVisible());
    launcher->ShowWindow(SW_SHOW);
    EXPECT_TRUE(launcher->AccessDialog->IsWindowVisible());
}

TEST_F(LauncherHub, TimersAreOneShotAndTheDateIsStampedOnce)
{
    bool network = false;
    // The probe is read each time timer 1103 fires, so flipping network changes whether that timer
    // is re-armed.
    SetNetworkProbe([&] { return network; });
    Open();
    const HWND h = launcher->GetSafeHwnd();
    // After Open, timer 1105 is due in 10 s and timer 1103 in 300 s.
    EXPECT_EQ(platform->TimerDueIn(h, 1105), 10000);
    EXPECT_EQ(platform->TimerDueIn(h, 1103), 300000);
    platform->AdvanceClock(10000);
    // Having fired at 10000 ms, timer 1105 is not set again.
    EXPECT_FALSE(platform->IsTimerSet(h, 1105));
    // 10000 plus 290000 reaches the 300000 ms due time of timer 1103, which stamps a four-digit
    // nYear and, with the network down, re-arms for 120000 ms.
    platform->AdvanceClock(290000);
    EXPECT_NE(Setting("nYear"), "<absent>");
    const std::string year = Setting("nYear");
    EXPECT_EQ(year.size(), 4u);
    EXPECT_EQ(platform->TimerDueIn(h, 1103), 120000) << "network down: again in two minutes";
    // Overwriting the year shows that a later firing leaves an existing nYear alone.
    CIniFile::WriteString(SettingsPath(), "tavu", "nYear", "1999");
    platform->AdvanceClock(120000);
    EXPECT_EQ(Setting("nYear"), "1999") << "a set year is never rewritten";
    network = true;
    platform->AdvanceClock(120000);
    // Once the probe reports a network, timer 1103 fires and is not re-armed.
    EXPECT_FALSE(platform->IsTimerSet(h, 1103));
}

}  // namespace
}  // namespace velmoor::test

namespace velmoor::test {
namespace {

class GameWindowTest : public LauncherFixture {
protected:
    // Makes the launcher the platform's main window and opens a game at the sid=4 address; the
    // returned reference is owned by launcher->GameWindow and lasts only until the game closes.
    CVavedGame& OpenGame()
    {
        Open();
        platform->SetMainWindow(launcher->GetSafeHwnd());
        launcher->GameUrl = "http://127.0.0.1:9/game/play/?sid=4";
        launcher->ServerName = "S4";
        launcher->SendMsg(WM_GAME_OPEN);
        return *launcher->GameWindow;
    }
    CFakeWebView* GameView() { return platform->WebView(CVavedGame::kBrowserId); }
};

TEST_F(GameWindowTest, PlaysTheGameAddressWithoutABridge)
{
    CVavedGame& game = OpenGame();
    EXPECT_EQ(game.GetWindowTitle(), "OrvelVelmoor");
    CFakeWebView* view = GameView();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->Navigations().empty());
    EXPECT_EQ(view->Navigations().front(), "http://127.0.0.1:9/game/play/?sid=4");
    EXPECT_TRUE(view->Silent());
    // The call fails because game pages are given no window.external object.
    EXPECT_FALSE(view->ScriptCall("WD_JAPI", {"getApiVersion"})) << "game pages have no window.external";
    EXPECT_EQ(view->Host()->HostFlags(), 12u) << "no border, no scroll bars";
    // F9 reloads from the launcher's current GameUrl, so changing it first makes the last
    // navigation the sid=5 address.
    launcher->GameUrl = "http://127.0.0.1:9/game/play/?sid=5";
    platform->KeyDown(game, VK_F9);
    EXPECT_EQ(view->Navigations().back(), "http://127.0.0.1:9/game/play/?sid=5") << "F9 loads the launcher's game address";
}

TEST_F(GameWindowTest, TitleBarCloseLeavesTheGameOnlyAfterConfirmation)
{
    CVavedGame& game = OpenGame();
    // The preset answer refuses the confirmation box, so the game stays open.
    platform->ScriptAnswer(IDCANCEL);
    game.SendMsg(WM_SYSCOMMAND, SC_CLOSE);
    platform->PumpMessages();
    ASSERT_NE(launcher->GameWindow, nullptr);
    EXPECT_EQ(platform->ShownBoxes().back().text, "确定要退出当前正在玩的游戏吗？");
    // Accepting the box lets the pumped exit reset GameWindow and show the launcher again.
    platform->ScriptAnswer(IDOK);
    game.SendMsg(WM_SYSCOMMAND, SC_CLOSE);
    platform->PumpMessages();
    EXPECT_EQ(launcher->GameWindow, nullptr);
    EXPECT_TRUE(launcher->IsWindowVisible());
}

}  // namespace
}  // namespace velmoor::test
