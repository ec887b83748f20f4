/*
 * Checks the launcher's tray icon: its owner, id, tip, PNG icon and menu, when it appears compared
 * with the access page load, and what clicks and menu choices do. Click and Choose hand the event
 * to the fake tray icon and then pump messages, because the launcher acts on what that delivery
 * posts. OpenGame opens a game window from a launcher that Open has already created, so the tests
 * can check which window the tray restores or toggles.
 */
#include <filesystem>

#include "LauncherFixture.h"

#include "app/AppMessages.h"
#include "support/WritePluginPackage.h"
#include "system/SharedLibrary.h"
#include "ui/game/CVavedGame.h"
#include "ui/launcher/CWebDlg.h"
#include "ui/launcher/LauncherIds.h"

namespace velmoor::test {
namespace {

class LauncherTray : public LauncherFixture {
protected:
    // EXPECT is used because gtest's ASSERT macros work only in functions returning void.
    CFakeTrayIcon& Tray()
    {
        CFakeTrayIcon* tray = platform->TrayIcon();
        EXPECT_NE(tray, nullptr);
        return *tray;
    }

    // The user's gesture or menu choice arrives as the message loop delivers it.
    void Click(UINT mouseMessage)
    {
        Tray().Click(mouseMessage);
        platform->PumpMessages();
    }
    void Choose(UINT command)
    {
        Tray().Choose(command);
        platform->PumpMessages();
    }

    CVavedGame& OpenGame()
    {
        launcher->GameUrl = "http://127.0.0.1:9/game/play/";
        launcher->ServerName = "Server A";
        launcher->SendMsg(WM_GAME_OPEN);
        EXPECT_NE(launcher->GameWindow, nullptr);
        return *launcher->GameWindow;
    }
};

TEST_F(LauncherTray, TheIconCarriesTheProgramsIconTipAndMenu)
{
    Open();
    ASSERT_EQ(platform->TrayIcons().size(), 1u);
    const TrayIconParams& p = Tray().Params();
    EXPECT_EQ(p.owner, launcher->GetSafeHwnd());
    EXPECT_EQ(p.id, 5u);
    EXPECT_EQ(p.callbackMessage, WM_TRAY_NOTIFY);
    EXPECT_EQ(p.tip, "OrvelVelmoor");
    EXPECT_EQ(p.iconName, "velmoor");
    const std::string pngSignature = "\x89PNG";
    ASSERT_GT(p.iconPng.size(), pngSignature.size());
    EXPECT_EQ(std::string(p.iconPng.begin(), p.iconPng.begin() + 4), pngSignature);

    // The menu must list these command ids with these texts in this order.
    const std::vector<std::pair<UINT, std::string>> expected = {
        {40005, "隐藏/显示(F10)"}, {40006, "清除缓存"}, {40010, "设置"}, {40007, "退出"}};
    ASSERT_EQ(p.menu.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(p.menu[i].command, expected[i].first) << i;
        EXPECT_EQ(p.menu[i].text, expected[i].second) << i;
    }
}

// The tray icon and the plug-in wait for the access page, which they would slow down, or for
// kCompleteStartWaitMs when it does not load; a hidden start has no page to wait for, and a game
// opened from a page still loading needs the plug-in for its chat at once.
TEST_F(LauncherTray, TheIconWaitsForTheAccessPageOrTheWaitsEnd)
{
    enum class Then { PageLoads, WaitEnds, WaitEndsThenPageLoads, GameOpens, Nothing };
    struct Case {
        const char* what;
        int startMode;
        Then then;
        bool iconAtOnce;
    };
    const Case cases[] = {
        {"the page loads", CMainWnd::kStartNormal, Then::PageLoads, false},
        {"the page never loads", CMainWnd::kStartNormal, Then::WaitEnds, false},
        {"the page loads after the wait", CMainWnd::kStartNormal, Then::WaitEndsThenPageLoads, false},
        {"a game opened before the page loaded", CMainWnd::kStartNormal, Then::GameOpens, false},
        {"a hidden start", CMainWnd::kStartHidden, Then::Nothing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh platform per case clears the previous case's icon and timers.
        platform = &CFakePlatform::InstallNew();
        OpenLoading(c.startMode);
        EXPECT_EQ(platform->TrayIcons().size(), c.iconAtOnce ? 1u : 0u);
        // Before anything happens only a hidden start has already added the icon and unpacked the
        // plug-in.
        EXPECT_EQ(std::filesystem::exists(folder / SharedLibraryFileName(kPluginMainLibrary)), c.iconAtOnce);
        // Fires the load of the access dialog's current page and pumps so the launcher reacts.
        const auto pageLoads = [&] {
            CFakeWebView* view = platform->WebView(CWebDlg::kBrowserId);
            ASSERT_NE(view, nullptr);
            view->FireLoad(view->CurrentUrl());
            platform->PumpMessages();
        };
        switch (c.then) {
        case Then::PageLoads: pageLoads(); break;
        case Then::WaitEnds:
            // One millisecond before the wait ends there is still no icon.
            platform->AdvanceClock(kCompleteStartWaitMs - 1);
            EXPECT_TRUE(platform->TrayIcons().empty());
            platform->AdvanceClock(1);
            break;
        case Then::WaitEndsThenPageLoads:
            // A page that loads after the wait has ended must not add a second icon.
            platform->AdvanceClock(kCompleteStartWaitMs);
            pageLoads();
            break;
        case Then::GameOpens:
            // Opening a game adds the icon and unpacks the plug-in at once, without waiting for
            // the page.
            OpenGame();
            EXPECT_EQ(platform->TrayIcons().size(), 1u);
            EXPECT_TRUE(std::filesystem::exists(folder / SharedLibraryFileName(kPluginMainLibrary)));
            break;
        case Then::Nothing: break;
        }
        // Whatever happened first, another full wait leaves exactly one icon and the library in
        // place.
        platform->AdvanceClock(kCompleteStartWaitMs);
        EXPECT_EQ(platform->TrayIcons().size(), 1u) << "one icon, added once";
        EXPECT_TRUE(std::filesystem::exists(folder / SharedLibraryFileName(kPluginMainLibrary)));
        delete launcher;
        launcher = nullptr;
        // Removing the library makes the next case unpack it again.
        std::filesystem::remove(folder / SharedLibraryFileName(kPluginMainLibrary));  // unpacked again next
    }
}

TEST_F(LauncherTray, TheIconStaysWhileTheLauncherOnlyHidesAndGoesAtTheRealClose)
{
    // With CloseType=1, WM_CLOSE only hides the launcher and keeps the icon.
    WriteSettings("[tavu]\nstart=1\nCloseType=1\n");
    Open();
    launcher->SendMsg(WM_CLOSE);
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(launcher->IsWindowVisible());
    ASSERT_EQ(platform->TrayIcons().size(), 1u);

    Click(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(launcher->IsWindowVisible()) << "the tray is the way back";

    // The exit item is posted, so nothing closes until the pump; after it the icon is gone and
    // CloseType is still 1.
    Tray().Choose(ID_TRAY_EXIT);
    EXPECT_FALSE(Closed()) << "posted: the icon is not deleted under its own callback";
    platform->PumpMessages();
    EXPECT_TRUE(Closed()) << "the exit item closes whatever the close behaviour";
    EXPECT_TRUE(platform->TrayIcons().empty());
    EXPECT_EQ(Setting("CloseType"), "1");
}

TEST_F(LauncherTray, DoubleClickRestoresTheLauncher)
{
    struct Case {
        const char* name;
        int showCommand;
    };
    // Each case opens its own launcher and deletes it before the next one.
    for (const Case& c : {Case{"hidden", SW_HIDE}, Case{"minimised", SW_MINIMIZE}}) {
        SCOPED_TRACE(c.name);
        Open();
        launcher->ShowWindow(c.showCommand);
        const int foregrounds = Native().Foregrounds();
        Click(WM_LBUTTONDBLCLK);
        EXPECT_TRUE(launcher->IsWindowVisible());
        EXPECT_FALSE(launcher->IsIconic());
        EXPECT_GT(Native().Foregrounds(), foregrounds) << "raised";
        delete launcher;
        launcher = nullptr;
    }
}

TEST_F(LauncherTray, DoubleClickAfterAHiddenStartShowsTheLauncherWithItsAccessPage)
{
    Open(CMainWnd::kStartHidden);
    EXPECT_FALSE(launcher->IsWindowVisible());
    EXPECT_EQ(launcher->AccessDialog, nullptr);
    Click(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(launcher->IsWindowVisible());
    EXPECT_NE(launcher->AccessDialog, nullptr);
}

TEST_F(LauncherTray, DoubleClickRestoresTheGameWindowInsteadOfTheLauncher)
{
    Open();
    CVavedGame& game = OpenGame();
    game.ShowWindow(SW_MINIMIZE);
    // With a game open, a double click restores the minimised game and leaves the launcher hidden.
    Click(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(game.IsWindowVisible());
    EXPECT_FALSE(game.IsIconic());
    EXPECT_FALSE(launcher->IsWindowVisible());
}

TEST_F(LauncherTray, OnlyTheRightButtonOpensTheMenuAndASingleClickDoesNothing)
{
    Open();
    launcher->ShowWindow(SW_HIDE);
    // None of these messages shows the window; only WM_RBUTTONDOWN pops up the menu.
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP, WM_MOUSEMOVE}) {
        Click(message);
        EXPECT_FALSE(launcher->IsWindowVisible()) << message;
    }
    EXPECT_EQ(Tray().MenuPopups(), 0);
    Click(WM_RBUTTONDOWN);
    EXPECT_EQ(Tray().MenuPopups(), 1);
    EXPECT_FALSE(launcher->IsWindowVisible()) << "opening the menu shows no window";
}

TEST_F(LauncherTray, HideShowItemTogglesTheGameWindowWhenOneIsOpenElseTheLauncher)
{
    Open();
    // With no game the toggle item flips the launcher, and once a game is open it flips only the
    // game window.
    Choose(ID_TRAY_TOGGLE);
    EXPECT_FALSE(launcher->IsWindowVisible());
    Choose(ID_TRAY_TOGGLE);
    EXPECT_TRUE(launcher->IsWindowVisible());

    CVavedGame& game = OpenGame();
    Choose(ID_TRAY_TOGGLE);
    EXPECT_FALSE(game.IsWindowVisible());
    EXPECT_FALSE(launcher->IsWindowVisible());
    Choose(ID_TRAY_TOGGLE);
    EXPECT_TRUE(game.IsWindowVisible());
    EXPECT_FALSE(launcher->IsWindowVisible());
}

TEST_F(LauncherTray, CommandsOutsideTheMenuNeverReachTheLauncher)
{
    Open();
    // Ids outside the menu post nothing, so the launcher never sees them.
    for (UINT command : {0u, 1u, 40008u, 65535u}) {
        Tray().Choose(command);
        EXPECT_FALSE(platform->HasPosted()) << command;
    }
    EXPECT_TRUE(launcher->IsWindowVisible());
}

}  // namespace
}  // namespace velmoor::test
