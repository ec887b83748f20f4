// The program's error page on the real backend and web engine, under an Xvfb of the run's own:
// the launcher started while the portal is down, then the portal coming up; the game window
// losing the portal and getting it back.
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "E2eDesktop.h"
#include "app/AppMessages.h"
#include "platform/gtk/CGtkPlatform.h"
#include "ui/game/CVavedGame.h"
#include "ui/launcher/CMainWnd.h"
#include "ui/launcher/CWebDlg.h"

namespace velmoor::test {
namespace {

// Global so that main can call StartPortalLater before RunTestsOnDesktop starts it, and so the
// fixture can reach its home and portal origin.
E2eDesktop g_desktop;

// Longest pause between automatic retries, and a margin for a page load on a busy machine.
constexpr double kLongestRetrySeconds = 30;
constexpr double kLoadMarginSeconds = 30;

std::string Eval(IWebView& view, const std::string& script)
{
    std::string result;
    // A failed evaluation yields the error text wrapped in "<error: ...>". That matches no
    // expected value and shows up in failure messages.
    return view.EvaluateScript(script, result) ? result : "<error: " + result + ">";
}

std::string Heading(IWebView& view)
{
    // Empty on pages without a heading element, so a normal page never counts as the error page.
    return Eval(view, "var h = document.getElementById('heading'); h ? h.textContent : ''");
}

class ErrorPageE2e : public ::testing::Test {
protected:
    // Runs after the desktop has started, so the GTK platform opens on its Xvfb. The platform is
    // installed before the first window, and the launcher keeps its files under the private home.
    static void SetUpTestSuite()
    {
        auto platform = CGtkPlatform::Create();
        ASSERT_NE(platform, nullptr);
        CPlatform::Install(std::move(platform));
        const std::string folder = g_desktop.Home() + "/program/";
        std::filesystem::create_directories(folder);
        auto* launcher = new CMainWnd(CMainWnd::kStartNormal, folder);  // deletes itself
        launcher->ShowWindow(SW_SHOW);
    }

    static void TearDownTestSuite()
    {
        if (g_pMainWnd != nullptr) {
            g_pMainWnd->ExitRequested = 1;
            g_pMainWnd->SendMessage(WM_CLOSE);
        }
    }

    static CWebDlg& Dialog() { return *g_pMainWnd->AccessDialog; }
    static IWebView& AccessPage() { return *Dialog().Browser().Control(); }
    static CVavedGame* Game() { return g_pMainWnd->GameWindow.get(); }
    static std::string Host() { return "127.0.0.1"; }

    static bool AccessPageShown()
    {
        // The access page counts as shown only with no failed address, a finished load and the
        // login form, which the error page lacks.
        return Dialog().Browser().FailedUrl().empty() && Eval(AccessPage(), "document.readyState") == "complete" &&
               Eval(AccessPage(), "document.getElementById('loginForm') !== null") == "true";
    }

    static bool ErrorPageShown(IWebView& view)
    {
        // The heading must equal the error text followed by the host exactly; the host is the
        // loopback address in the portal's origin.
        return Heading(view) == "无法连接到服务器 " + Host();
    }

    static void StartPortal()
    {
        std::string error;
        ASSERT_TRUE(g_desktop.StartPortal(error)) << error;
    }

    // A real pointer click on the access page's "重试", through the X server.
    static bool ClickRetry()
    {
        // Finds the centre of the retry button in page coordinates; for example, left 100 and
        // width 80 give x 140. An evaluation error yields no two numbers, and the method returns
        // false.
        const std::string box = Eval(AccessPage(), "var r = document.getElementById('retry').getBoundingClientRect();"
                                                   "Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + r.height / 2)");
        int x = 0;
        int y = 0;
        if (std::sscanf(box.c_str(), "%d %d", &x, &y) != 2)
            return false;
        // The page coordinates are used as the dialog's client coordinates and turned into screen
        // coordinates for xdotool.
        const POINT screen = Dialog().ClientToScreen({x, y});
        // Run beside the main loop, which has to deliver the click to the page.
        const std::string command = "xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) +
                                    " sleep 0.3 click 1";
        FILE* xdotool = popen(command.c_str(), "r");
        if (xdotool == nullptr)
            return false;
        // popen does not wait. This second of main loop lets the move, the 0.3 s pause and the
        // click reach the page; pclose then collects xdotool's exit status.
        WaitFor([] { return false; }, 1);
        return pclose(xdotool) == 0;
    }
};

TEST_F(ErrorPageE2e, TheLauncherShowsTheErrorPageUntilThePortalComesUp)
{
    ASSERT_NE(g_pMainWnd, nullptr);
    // Waits up to 60 s for the launcher to show its access area, which first meets the portal down
    // because main put off its start.
    ASSERT_TRUE(WaitFor([] { return g_pMainWnd->AccessDialog && Dialog().IsWindowVisible(); }, 60))
        << "the access area never showed";
    ASSERT_TRUE(WaitFor([] { return ErrorPageShown(AccessPage()); }, 60)) << Heading(AccessPage());
    EXPECT_NE(Dialog().Browser().FailedUrl().find("/game/s/wdAccess/"), std::string::npos);
    EXPECT_NE(Eval(AccessPage(), "document.getElementById('reason').textContent").find("拒绝"), std::string::npos);
    EXPECT_EQ(Eval(AccessPage(), "document.getElementById('retry').textContent"), "重试");
    SaveScreenshot("launcher-error-page");

    // No click happens from here, so the page must come back through the automatic retry within
    // the longest pause plus the load margin, 60 s in all.
    StartPortal();
    EXPECT_TRUE(WaitFor(AccessPageShown, kLongestRetrySeconds + kLoadMarginSeconds))
        << "the access page arrives by itself";
    SaveScreenshot("launcher-access-page-back");
}

TEST_F(ErrorPageE2e, TheRetryButtonLoadsThePage)
{
    ASSERT_TRUE(WaitFor(AccessPageShown, 60));
    // Relies on the portal started by the previous test; stopping it and refreshing turns the
    // access page back into the error page.
    g_desktop.StopPortal();
    Dialog().Refresh();
    ASSERT_TRUE(WaitFor([] { return ErrorPageShown(AccessPage()); }, 60));
    // Once the automatic retry is half a minute away, a page that arrives well before came by the click.
    ASSERT_TRUE(WaitFor([] { return Eval(AccessPage(), "document.getElementById('seconds').textContent") == "30"; },
                        2 + 4 + 8 + 16 + kLoadMarginSeconds));
    // The click comes only once the portal listens again.
    StartPortal();
    ASSERT_TRUE(ClickRetry());
    EXPECT_TRUE(WaitFor(AccessPageShown, kLongestRetrySeconds / 2)) << "the click brought the page";
}

TEST_F(ErrorPageE2e, TheGameWindowShowsTheErrorPageAndGetsTheGameBack)
{
    ASSERT_TRUE(WaitFor(AccessPageShown, 60));
    // Opens the game the way the portal's server list does, at the portal origin with session 1
    // and server S1. The trailing 1 gives the evaluation a result.
    Eval(AccessPage(), "window.external.WD_JAPI('OpenGame', '" + g_desktop.PortalOrigin() + "/game/play/?sid=1|x|S1'); 1");
    ASSERT_TRUE(WaitFor([] { return Game() != nullptr && Game()->IsWindowVisible() && Game()->GamePage() != nullptr; }));
    IWebView& game = *Game()->GamePage();
    const auto gameShown = [&game] {
        return Eval(game, "document.readyState") == "complete" && Eval(game, "document.querySelector('canvas') !== null") == "true";
    };
    ASSERT_TRUE(WaitFor(gameShown, 60));

    g_desktop.StopPortal();
    // F9 in the game window reloads the game address, which now fails because the portal is down.
    Platform().DispatchInput({Game()->GetSafeHwnd(), WM_KEYDOWN, VK_F9, 0});
    ASSERT_TRUE(WaitFor([&game] { return ErrorPageShown(game); }, 60)) << Heading(game);
    EXPECT_EQ(game.CurrentUrl(), g_pMainWnd->GameUrl) << "the error page stands at the game's address";
    SaveScreenshot("game-error-page");

    StartPortal();
    EXPECT_TRUE(WaitFor([&] { return Heading(game).empty() && gameShown(); }, kLongestRetrySeconds + kLoadMarginSeconds))
        << "the game page comes back by itself";
    SaveScreenshot("game-page-back");

    // The exit is posted, and then the main loop runs until the game window is gone.
    g_pMainWnd->PostMessage(WM_GAME_EXIT);
    WaitFor([] { return Game() == nullptr; });
}

}  // namespace
}  // namespace velmoor::test

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Called after InitGoogleTest and before Start, so the run begins with the portal down, as the
    // first test needs.
    velmoor::test::g_desktop.StartPortalLater();
    return velmoor::test::RunTestsOnDesktop(velmoor::test::g_desktop);
}
