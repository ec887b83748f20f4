// The game window on the real backend and web engine, opened by the access page of the demo
// portal, under an Xvfb of the run's own: real pointer input through the X server (xdotool).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "E2eDesktop.h"
#include "app/AppMessages.h"
#include "platform/gtk/CGtkPlatform.h"
#include "platform/gtk/CGtkWindow.h"
#include "ui/game/CPayWnd.h"
#include "ui/game/CVavedGame.h"
#include "ui/launcher/CMainWnd.h"
#include "ui/launcher/CWebDlg.h"

namespace velmoor::test {
namespace {

E2eDesktop g_desktop;

class GameWindowE2e : public ::testing::Test {
protected:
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
            g_pMainWnd->SendMsg(WM_CLOSE);
        }
    }

    void SetUp() override
    {
        ASSERT_NE(g_pMainWnd, nullptr);
        ASSERT_TRUE(WaitFor([] { return g_pMainWnd->AccessDialog && g_pMainWnd->AccessDialog->IsWindowVisible(); }, 60))
            << "the access page never showed";
    }

    static IWebView& AccessPage() { return *g_pMainWnd->AccessDialog->Browser().Control(); }
    static CVavedGame* Game() { return g_pMainWnd->GameWindow.get(); }
    static std::string Origin() { return g_desktop.PortalOrigin(); }

    static std::string Eval(IWebView& view, const std::string& script)
    {
        std::string result;
        return view.EvaluateScript(script, result) ? result : "<error: " + result + ">";
    }

    // The page calls OpenGame as the portal's server list does.
    static void OpenGame(const std::string& sid, const std::string& server)
    {
        Eval(AccessPage(), "window.external.WD_JAPI('OpenGame', '" + Origin() + "/game/play/?sid=" + sid + "|x|" + server +
                               "'); 1");
    }

    static IWebView* GameView() { return Game() != nullptr ? Game()->GamePage() : nullptr; }

    // Pointer input at a point of the game window's client area, delivered as the backend
    // delivers what X reports (hit test, then client or frame message). Motion injected with
    // XTest reaches a window of this process only now and then on a loaded machine, so the
    // run does not depend on it; the launcher's desktop test covers GTK's own pointer events.
    static void Pointer(const std::string& action, POINT client)
    {
        const HWND hwnd = Game()->GetSafeHwnd();
        Platform().DispatchPointer({hwnd, WM_MOUSEMOVE, 0, MakeLParam(client.x, client.y)});
        if (action == "click 1") {
            Platform().DispatchPointer({hwnd, WM_LBUTTONDOWN, 1, MakeLParam(client.x, client.y)});
            Platform().DispatchPointer({hwnd, WM_LBUTTONUP, 0, MakeLParam(client.x, client.y)});
        }
        WaitFor([] { return false; }, 0.1);
    }

    static POINT Centre(GameElement e)
    {
        const RECT& r = Game()->Layout().rects[e];
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    static void Shot(const std::string& name) { SaveScreenshot(name); }

    // Yellow caption pixels in the window's title bar, read back from the X server.
    static int CaptionInk()
    {
        auto* native = dynamic_cast<CGtkWindow*>(Game()->Native());
        GdkWindow* window = gtk_widget_get_window(native->Widget());
        GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, 100, 10, 300, 20);
        if (pixbuf == nullptr)
            return -1;
        int ink = 0;
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); ++y) {
            for (int x = 0; x < gdk_pixbuf_get_width(pixbuf); ++x) {
                const guchar* p = pixels + y * stride + x * channels;
                ink += p[0] > 0xC0 && p[1] > 0xB0 && p[2] < 0x60;
            }
        }
        g_object_unref(pixbuf);
        return ink;
    }
};

TEST_F(GameWindowE2e, PlayingTheGame)
{
    OpenGame("1", "S1 永夜王城");
    ASSERT_TRUE(WaitFor([] { return Game() != nullptr && Game()->IsWindowVisible(); }));
    EXPECT_FALSE(g_pMainWnd->IsWindowVisible()) << "the launcher hides";
    CVavedGame* game = Game();

    // The first game window opens maximised over the work area (the whole screen here).
    RECT r{};
    game->GetWindowRect(r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(RectWidth(r), 1920);
    EXPECT_EQ(RectHeight(r), 1080);
    EXPECT_EQ(g_pMainWnd->MaximisedGame, 1);
    ASSERT_TRUE(WaitFor([] { return CaptionInk() > 20; })) << "the caption is drawn";
    WaitFor([] { return false; }, 3);  // the game page's first frames
    Shot("game-maximised");

    // Restore by the title-bar button: back to 1300 × 820 centred.
    Pointer("", Centre(kMaximise));
    ASSERT_TRUE(WaitFor([] { return Game()->HoverState(kMaximise) == 1; }))
        << "hovered " << Game()->Hovered() << " at " << Centre(kMaximise).x << "," << Centre(kMaximise).y;
    Pointer("click 1", Centre(kMaximise));
    ASSERT_TRUE(WaitFor([] { return g_pMainWnd->MaximisedGame == 0; }));
    game->GetWindowRect(r);
    EXPECT_EQ(r.left, 310);
    EXPECT_EQ(r.top, 111);
    EXPECT_EQ(RectWidth(r), 1300);
    EXPECT_EQ(RectHeight(r), 820);
    Pointer("", {600, 400});
    Shot("game-normal");

    Pointer("", Centre(kPay));
    ASSERT_TRUE(WaitFor([] { return Game()->HoverState(kPay) == 1; }));
    Shot("game-hover-pay");
    Pointer("", Centre(kBossKey));
    ASSERT_TRUE(WaitFor([] { return Game()->HoverState(kBossKey) == 1; }));
    Shot("game-hover-boss-key");

    // The boss key hides and shows the game window, not the launcher.
    ASSERT_EQ(std::system("xdotool key F10"), 0);
    ASSERT_TRUE(WaitFor([] { return !Game()->IsWindowVisible(); }));
    EXPECT_FALSE(g_pMainWnd->IsWindowVisible());
    ASSERT_EQ(std::system("xdotool key F10"), 0);
    ASSERT_TRUE(WaitFor([] { return Game()->IsWindowVisible(); }));

    // F9 reloads the game address.
    ASSERT_TRUE(WaitFor([] { return GameView() != nullptr && Eval(*GameView(), "document.readyState") == "complete"; }, 60));
    ASSERT_EQ(Eval(*GameView(), "window.loadedBefore = 1; 1"), "1");
    Platform().DispatchInput({Game()->GetSafeHwnd(), WM_KEYDOWN, VK_F9, 0});
    ASSERT_TRUE(WaitFor([] {
        return Eval(*GameView(), "typeof window.loadedBefore") == "undefined" &&
               Eval(*GameView(), "document.readyState") == "complete";
    }, 60)) << "the page loaded again";
    EXPECT_EQ(GameView()->CurrentUrl(), g_pMainWnd->GameUrl);

    // Without a payment address the pay button opens the portal's payment site.
    g_pMainWnd->PayUrl.clear();
    Pointer("", Centre(kPay));
    Pointer("click 1", Centre(kPay));
    ASSERT_TRUE(WaitFor([] {
        const auto log = g_desktop.BrowserLog();
        return !log.empty() && log.back() == Origin() + "/?g=tavu";
    })) << "the payment site in the default browser";

    // With one, the panel shows once its page has loaded, and its "closedBox" closes it.
    g_pMainWnd->PayUrl = Origin() + "/pay/?g=tavu&uid=1";
    Pointer("", Centre(kServer));
    Pointer("", Centre(kPay));
    Pointer("click 1", Centre(kPay));
    ASSERT_TRUE(WaitFor([] { return Game()->PayPanel() != nullptr && Game()->PayPanel()->IsWindowVisible(); }, 60));
    Shot("game-pay-panel");
    // The page's own close button calls "closedBox" through window.external.
    ASSERT_NE(Game()->PayPanel()->Page(), nullptr);
    Eval(*Game()->PayPanel()->Page(), "document.getElementById('close').click(); 1");
    ASSERT_TRUE(WaitFor([] { return Game()->PayPanel() == nullptr; }));

    // The clear-cache button shows the clearing image and the spinner, then the message, which
    // Return answers (the box takes the keyboard where the pointer is on a bare X server).
    Pointer("", Centre(kClearCache));
    Pointer("click 1", Centre(kClearCache));
    ASSERT_TRUE(WaitFor([] { return Game()->IsClearing(); }));
    WaitFor([] { return false; }, 0.3);
    Shot("game-clearing");
    std::FILE* answer = popen("for i in $(seq 600); do id=$(xdotool search --name '^清除提示$' 2>/dev/null | head -1); "
                              "[ -n \"$id\" ] && { sleep 0.5; xdotool mousemove --window $id 20 20 key Return; exit 0; }; "
                              "sleep 0.1; done; exit 1",
                              "r");
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(WaitFor([] { return !Game()->IsClearing() && Game()->Clearing()->workers == 0; }, 90));
    EXPECT_EQ(pclose(answer), 0) << "the message came";

    // A second OpenGame reuses the window; leaving brings the launcher back.
    CVavedGame* before = Game();
    g_pMainWnd->ShowWindow(SW_SHOW);
    OpenGame("2", "S2");
    EXPECT_EQ(Game(), before);
    EXPECT_FALSE(g_pMainWnd->IsWindowVisible());
    g_pMainWnd->PostMsg(WM_GAME_EXIT);
    ASSERT_TRUE(WaitFor([] { return Game() == nullptr && g_pMainWnd->IsWindowVisible(); }));
    EXPECT_EQ(g_pMainWnd->MaximisedGame, 0) << "remembered for the next game window";
}

}  // namespace
}  // namespace velmoor::test

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return velmoor::test::RunTestsOnDesktop(velmoor::test::g_desktop);
}
