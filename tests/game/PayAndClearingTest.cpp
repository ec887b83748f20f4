/*
 * Drives the game window through its fixture to check the pay button and the cache-clearing
 * button. Without a payment address the pay button opens the portal's pay page in the browser and
 * makes no panel; with one it opens a single panel owned by the game window, shown once its page
 * loads, following the game window and closing on a posted request from the page. Cache clearing
 * runs one round at a time and ends with its message box, even when the game window is destroyed
 * first.
 */
#include "GameWindowFixture.h"
#include "support/PortalAddress.h"

namespace velmoor::test {
namespace {

using PayPanel = GameWindowFixture;
using CacheClearing = GameWindowFixture;

TEST_F(PayPanel, WithoutAPaymentAddressThePortalsPageOpensInTheBrowser)
{
    Open();
    Click(kPay);
    EXPECT_EQ(game->PayPanel(), nullptr);
    ASSERT_EQ(platform->OpenedUrls().size(), 1u);
    EXPECT_EQ(platform->OpenedUrls()[0], PortalAddress(PortalSite::Pay, "/?g=tavu"));
}

TEST_F(PayPanel, ShowsItselfOverTheGameOnceItsPageHasLoadedAndClosesOnRequest)
{
    payUrl = "http://127.0.0.1:9/pay/?order=1";
    Open();
    Click(kPay);
    CPayWnd* pay = game->PayPanel();
    ASSERT_NE(pay, nullptr);
    EXPECT_FALSE(pay->IsWindowVisible()) << "hidden until its page has loaded";
    EXPECT_EQ(pay->GetOwner(), game->GetSafeHwnd()) << "kept above the game window only";
    EXPECT_TRUE(pay->GetExStyle() & WS_EX_TOOLWINDOW);
    RECT r{};
    pay->GetWindowRect(r);
    // The panel sits 400 pixels in from the game window's right edge and 40 below its top: 310 +
    // 1300 - 400 = 1210 and 111 + 40 = 151.
    EXPECT_EQ(r.left, 310 + 1300 - 400);
    EXPECT_EQ(r.top, 111 + 40);
    EXPECT_EQ(RectWidth(r), 238);
    EXPECT_EQ(RectHeight(r), 270);
    CFakeWebView* view = platform->WebView(CPayWnd::kBrowserId);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Navigations().front(), payUrl);
    EXPECT_TRUE(view->Silent());

    Click(kPay);
    EXPECT_EQ(game->PayPanel(), pay) << "one panel at a time";
    view->FireLoad(payUrl);
    EXPECT_TRUE(pay->IsWindowVisible());

    // Both new-window requests are cancelled inside the panel; only the https one is handed to the
    // browser.
    EXPECT_TRUE(view->FireNewWindow3("https://bank.example/checkout"));
    EXPECT_TRUE(view->FireNewWindow3("file:///etc/passwd"));
    ASSERT_EQ(platform->OpenedUrls().size(), 1u) << "web addresses only, in the default browser";
    EXPECT_EQ(platform->OpenedUrls()[0], "https://bank.example/checkout");

    game->MoveWindow(100, 50, 1300, 820);
    pay->GetWindowRect(r);
    EXPECT_EQ(r.left, 100 + 1300 - 400) << "it follows the game window";

    Click(kMaximise);
    pay->GetWindowRect(r);
    // After maximising, the placement uses the screen instead: 1920 - 490 = 1430 from the left and
    // 30 from the top.
    EXPECT_EQ(r.left, 1920 - 490) << "a maximise toggle moves it";
    EXPECT_EQ(r.top, 30);

    // The page's close request is posted, so the panel and its browser go only once the queue is
    // pumped.
    ASSERT_TRUE(view->ScriptCall("WD_JAPI", {"closedBox", ""}));
    EXPECT_NE(game->PayPanel(), nullptr) << "posted, not sent";
    platform->PumpMessages();
    EXPECT_EQ(game->PayPanel(), nullptr);
    EXPECT_EQ(platform->WebView(CPayWnd::kBrowserId), nullptr);
}

TEST_F(PayPanel, EscapeIsSwallowedAndAltF4AsksToExitTheProgram)
{
    payUrl = "http://127.0.0.1:9/pay/";
    Open();
    platform->SetMainWindow(launcher.GetSafeHwnd());
    Click(kPay);
    CPayWnd* pay = game->PayPanel();
    ASSERT_NE(pay, nullptr);
    EXPECT_TRUE(platform->DispatchInput({pay->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0}));
    // The scripted answer is taken by the next box: Cancel first leaves the launcher standing, OK
    // then destroys it.
    platform->ScriptAnswer(IDCANCEL);
    platform->KeyDown(*pay, VK_F4, true);
    ASSERT_EQ(platform->ShownBoxes().size(), 1u);
    EXPECT_EQ(platform->ShownBoxes()[0].text, "确定要退出吗？");
    EXPECT_TRUE(launcher.IsWindow());
    platform->ScriptAnswer(IDOK);
    platform->KeyDown(*pay, VK_F4, true);
    EXPECT_FALSE(launcher.IsWindow()) << "OK closes the main window";
}

TEST_F(CacheClearing, OneClearingAtATimeEndingWithItsMessage)
{
    Open();
    Click(kClearCache);
    EXPECT_TRUE(game->IsClearing());
    Up(In(kClearCache));
    Click(kClearCache);
    EXPECT_LE(clearing->workers, 2) << "a second click starts nothing";
    WaitForClearing();
    EXPECT_FALSE(game->IsClearing());
    EXPECT_EQ(clearing->frame, -1) << "the spinner has stopped";
    ASSERT_EQ(platform->ShownBoxes().size(), 1u);
    EXPECT_EQ(platform->ShownBoxes()[0].text, "清除缓存成功");
    EXPECT_EQ(platform->ShownBoxes()[0].caption, "清除提示");
    EXPECT_EQ(platform->ShownBoxes()[0].type, MB_OK);
}

TEST_F(CacheClearing, ClosingTheWindowWhileClearingIsSafe)
{
    Open();
    Click(kClearCache);
    // WM_CLOSE is sent and the window object destroyed while the clearing is still running, before
    // waiting for it.
    game->SendMsg(WM_CLOSE);
    game.reset();
    WaitForClearing();
    EXPECT_EQ(platform->ShownBoxes().size(), 1u) << "the clearing still finishes and says so";
}

}  // namespace
}  // namespace velmoor::test
