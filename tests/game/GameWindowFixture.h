/*
 * Builds a game window against a fake platform and a fake launcher, then drives it through pointer
 * helpers that aim at the centres of layout rectangles. Create is given pointers to the fixture's
 * strings and flag, so a test can change them after opening and the window sees the new values.
 * The window also writes its maximised state back into maximisedGame. The clearing state is held
 * apart from the window, so that TearDown can wait for its workers after the window is gone.
 */
#pragma once
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppMessages.h"
#include "tests/fake/CFakePlatform.h"
#include "tests/fake/CFakeWebView.h"
#include "ui/game/CPayWnd.h"
#include "ui/game/CVavedGame.h"

namespace velmoor::test {

// Stands in for the launcher: holds the values the game window reads and counts the
// WM_GAME_EXIT it gets.
class FakeLauncher : public CWnd {
public:
    int gameExits = 0;
    bool Create() { return CreateEx(0, "launcher", WS_POPUP, {0, 0, 10, 10}, kNoWindow, 0); }
    // Counts game exits and then hands every message on, so the launcher still behaves as an
    // ordinary window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GAME_EXIT)
            ++gameExits;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A game window on a 1920 × 1080 primary monitor, created normal-sized (1300 × 820 at
// (310, 111)) unless a test maximises it.
class GameWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform = &CFakePlatform::InstallNew();
        // The monitor has a full rectangle of 1920 × 1080, a work area 40 pixels shorter, and the
        // primary flag set.
        platform->SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}});
        ASSERT_TRUE(launcher.Create());
    }

    void TearDown() override
    {
        if (game) {
            // The window is closed before it is destroyed. The clearing's workers can still be
            // running after this, so the wait follows.
            game->SendMsg(WM_CLOSE);
            game.reset();
        }
        WaitForClearing();
    }

    CVavedGame& Open()
    {
        game = std::make_unique<CVavedGame>();
        // The last two fields are the launcher's handle as owner and an empty value.
        EXPECT_TRUE(game->Create({&gameUrl, &serverName, &payUrl, &hotKeyName, &maximisedGame, launcher.GetSafeHwnd(), {}}));
        game->ShowWindow(SW_SHOW);
        // The clearing state is shared and kept here, so it outlives the window that is reset
        // later.
        clearing = game->Clearing();
        return *game;
    }

    // Runs the user-interface side until the clearing's workers are done: their message box and
    // spinner frames arrive as posted work.
    void WaitForClearing()
    {
        // Pumping lets the workers' posted message boxes and spinner frames run on this thread.
        // The sleep keeps the loop from spinning while a worker is busy.
        while (clearing && clearing->workers > 0) {
            platform->PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A final pump drains whatever the last worker posted before the count reached zero.
        platform->PumpMessages();
    }

    static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    POINT In(GameElement e) const { return Centre(game->Layout().rects[e]); }
    void Move(POINT p, UINT flags = 0) { platform->MouseMove(*game, p.x, p.y, flags); }
    void Down(POINT p) { platform->LButtonDown(*game, p.x, p.y); }
    void Up(POINT p) { platform->LButtonUp(*game, p.x, p.y); }
    // The pointer moves onto the element before the press, so the element is already hovered when
    // the button goes down.
    void Click(GameElement e)
    {
        Move(In(e));
        Down(In(e));
        Up(In(e));
    }
    CFakeWindow& Native() const { return *CFakePlatform::NativeOf(*game); }
    // Returns null once the window and its browser are gone.
    CFakeWebView* GameView() const { return platform->WebView(CVavedGame::kBrowserId); }
    RECT Bounds() const
    {
        RECT r{};
        game->GetWindowRect(r);
        return r;
    }

public:
    CFakePlatform* platform = nullptr;
    FakeLauncher launcher;
    std::string gameUrl = "http://127.0.0.1:9/game/play/?sid=4";
    std::string serverName = "S4";
    std::string payUrl;
    std::string hotKeyName = "F10";
    int maximisedGame = 0;
    std::unique_ptr<CVavedGame> game;
    std::shared_ptr<const CClearingState> clearing;
};

}  // namespace velmoor::test
