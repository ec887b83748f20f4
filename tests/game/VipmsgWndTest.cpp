/*
 * Tests CVipmsgWnd, the VIP notice window, over an owner window that counts the WM_VIP_CLOSED and
 * WM_VIP_RETRY messages it receives. Each test opens a notice over that owner and checks its
 * placement, title bar, close and retry buttons, header updates from the page, keyboard routing
 * and the states it shows without a page. Closing and retrying are only requested of the owner by
 * posted messages, so checks pump the queue before counting. Painting is checked on pixels that
 * Picture draws into a cairo image.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppMessages.h"
#include "support/CSkinImage.h"
#include "tests/fake/CFakePlatform.h"
#include "tests/fake/CFakeWebView.h"
#include "ui/game/CVipmsgWnd.h"

namespace velmoor::test {
namespace {

// Stands in for the game window: owns the notice window and counts the WM_VIP_CLOSED and
// WM_VIP_RETRY it gets.
class FakeGame : public CWnd {
public:
    int closedMessages = 0;
    int retryMessages = 0;
    bool Create(const RECT& r) { return CreateEx(0, "game", WS_POPUP, r, kNoWindow, 0); }
    // Both messages are counted before every message is passed on, so default handling such as
    // creation and destruction still runs.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIP_CLOSED)
            ++closedMessages;
        if (message == WM_VIP_RETRY)
            ++retryMessages;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

constexpr const char* kConnecting = "正在连接客服…";

class VipmsgWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform = &CFakePlatform::InstallNew();
        // The launcher becomes the main window, which the Alt+F4 tests expect to be destroyed on
        // OK.
        ASSERT_TRUE(launcher.CreateEx(0, "launcher", WS_POPUP, {0, 0, 10, 10}, kNoWindow, 0));
        platform->SetMainWindow(launcher.GetSafeHwnd());
        ASSERT_TRUE(game.Create(kGameRect));
        game.ShowWindow(SW_SHOW);  // a child shows only over a shown parent
    }

    CVipmsgWnd& Open(bool showWhenLoaded = true, const std::string& pageUrl = kPageUrl)
    {
        // The notice is built over game with the page address and whether to show on load; loops
        // reset it between cases so that only one browser with kBrowserId exists at a time.
        notice = std::make_unique<CVipmsgWnd>(game, pageUrl, showWhenLoaded);
        return *notice;
    }
    CFakeWebView* View() const { return platform->WebView(CVipmsgWnd::kBrowserId); }
    CFakeWindow& Native() const { return *CFakePlatform::NativeOf(*notice); }
    // Closing requests arrive posted, as the game window gets them.
    int ClosedMessages()
    {
        // Pumping first delivers any posted close request before the count is read.
        platform->PumpMessages();
        return game.closedMessages;
    }

    // The owner's rect as left, top, right, bottom: 1300 wide and 820 high at 310, 111.
    static constexpr RECT kGameRect{310, 111, 310 + 1300, 111 + 820};
    static constexpr const char* kPageUrl = "http://127.0.0.1:9/cs/chat?uid=7";
    CFakePlatform* platform = nullptr;
    CWnd launcher;
    FakeGame game;
    std::unique_ptr<CVipmsgWnd> notice;
};

TEST_F(VipmsgWindow, OpensHiddenCentredOnItsOwnerWithThePageBelowTheTitleBar)
{
    struct Case {
        RECT owner{};
        RECT expected{};
    };
    // The 831 by 673 window is centred with each margin halved and cut toward zero: (1300 - 831) /
    // 2 = 234 and (820 - 673) / 2 = 73 give 544, 184; for the smaller owner (800 - 831) / 2 = -15
    // and (600 - 673) / 2 = -36.
    const Case cases[] = {
        {kGameRect, {544, 184, 544 + 831, 184 + 673}},
        {{0, 0, 1050, 700}, {109, 13, 109 + 831, 13 + 673}},
        {{-200, 40, -200 + 1052, 40 + 702}, {-200 + 110, 40 + 14, -200 + 110 + 831, 40 + 14 + 673}},  // odd margins: the half is cut
        {{100, 100, 900, 700}, {100 - 15, 100 - 36, 100 - 15 + 831, 100 - 36 + 673}},  // a smaller owner: overhung evenly
    };
    for (const Case& c : cases) {
        game.MoveWindow(c.owner.left, c.owner.top, RectWidth(c.owner), RectHeight(c.owner));
        Open();
        RECT r{};
        notice->GetWindowRect(r);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(RectWidth(r), 831);
        EXPECT_EQ(RectHeight(r), 673);
        notice.reset();
    }

    Open();
    EXPECT_FALSE(notice->IsWindowVisible());
    EXPECT_EQ(notice->GetOwner(), game.GetSafeHwnd()) << "stays above the game window";
    EXPECT_NE(notice->GetExStyle() & WS_EX_TOOLWINDOW, 0u) << "no task-bar entry";
    EXPECT_EQ(notice->Header(), kConnecting);
    CFakeWebView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(notice->Page(), view);
    EXPECT_EQ(view->Bounds().left, 0);
    // The page fills the window below a 30-pixel title bar, which stays free for the window's own
    // painting.
    EXPECT_EQ(view->Bounds().top, 30);
    EXPECT_EQ(view->Bounds().right, 831);
    EXPECT_EQ(view->Bounds().bottom, 673);
    EXPECT_TRUE(view->Silent());
    ASSERT_EQ(view->Navigations().size(), 1u);
    EXPECT_EQ(view->Navigations()[0], kPageUrl);
    EXPECT_FALSE(view->Visible()) << "until the page has loaded";
    view->FireDocumentComplete(kPageUrl);
    EXPECT_TRUE(view->Visible());

    // Closing the notice directly, not through the owner, must still destroy its browser with it.
    notice->SendMsg(WM_CLOSE);
    EXPECT_EQ(View(), nullptr) << "the browser goes with the window";
    notice.reset();
}

TEST_F(VipmsgWindow, CloseButtonFollowsPressMoveAndRelease)
{
    enum Action { Move, Down, Up };
    struct Step {
        Action action;
        POINT at{};
        int state;    // the button's state afterwards
        int closes;   // WM_VIP_CLOSED posted so far
        int drags;    // window drags started so far
    };
    constexpr POINT in{810, 12};
    constexpr POINT out{400, 12};
    constexpr POINT edgeIn{791, 2};      // the button's top-left pixel
    constexpr POINT edgeOut{810, 22};    // just below it
    struct Path {
        const char* what;
        std::vector<Step> steps;
    };
    // States are 0 normal, 1 hovered, 2 pressed; the edge points show the rect includes its
    // top-left pixel but not row 22. A release inside closes even without a press inside, while a
    // press outside the button starts a window drag instead.
    const Path paths[] = {
        {"hover and leave", {{Move, in, 1, 0, 0}, {Move, edgeOut, 0, 0, 0}, {Move, edgeIn, 1, 0, 0}, {Move, out, 0, 0, 0}}},
        {"click", {{Move, in, 1, 0, 0}, {Down, in, 2, 0, 0}, {Move, in, 2, 0, 0}, {Up, in, 0, 1, 0}}},
        {"pressed, out and back: hovered, not pressed; release still closes",
         {{Move, in, 1, 0, 0}, {Down, in, 2, 0, 0}, {Move, out, 0, 0, 0}, {Move, in, 1, 0, 0}, {Up, in, 0, 1, 0}}},
        {"pressed, released outside: stays open", {{Move, in, 1, 0, 0}, {Down, in, 2, 0, 0}, {Move, out, 0, 0, 0}, {Up, out, 0, 0, 0}}},
        {"released inside without a press there", {{Down, out, 0, 0, 1}, {Move, in, 1, 0, 1}, {Up, in, 0, 1, 1}}},
        {"a press without hover does not press", {{Down, in, 0, 0, 0}, {Up, in, 0, 1, 0}}},
        {"a press elsewhere drags the window", {{Move, out, 0, 0, 0}, {Down, out, 0, 0, 1}, {Up, out, 0, 0, 1}}},
    };
    for (const Path& path : paths) {
        Open();
        // Resetting the count keeps each path's expected totals independent of the path before.
        game.closedMessages = 0;
        for (std::size_t i = 0; i < path.steps.size(); ++i) {
            const Step& s = path.steps[i];
            switch (s.action) {
            case Move: platform->MouseMove(*notice, s.at.x, s.at.y); break;
            case Down: platform->LButtonDown(*notice, s.at.x, s.at.y); break;
            case Up: platform->LButtonUp(*notice, s.at.x, s.at.y); break;
            }
            EXPECT_EQ(notice->CloseButtonState(), s.state) << path.what << ", step " << i;
            // ClosedMessages pumps the queue, so a posted close counts at the step that caused it.
            EXPECT_EQ(ClosedMessages(), s.closes) << path.what << ", step " << i;
            EXPECT_EQ(Native().MoveDrags(), s.drags) << path.what << ", step " << i;
        }
        notice.reset();
    }
}

// The band of the body where its line of text goes (below the logo in the body's middle), and
// what counts as its ink.
constexpr RECT kBodyTextBand{200, 350, 631, 400};
const auto kTextInk = [](int r, int g, int b) { return r < 0xA0 && g < 0xA0 && b < 0xB0; };

// Pixels of the painted window.
class Picture {
public:
    // The surface is the window's full size in premultiplied ARGB32, so every pixel Paint can draw
    // is captured.
    explicit Picture(const CVipmsgWnd& wnd)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, CVipmsgWnd::kWidth, CVipmsgWnd::kHeight))
    {
        cairo_t* cr = cairo_create(m_surface);
        wnd.Paint(cr);
        cairo_destroy(cr);
        // Flushing before reading makes cairo finish any pending drawing on the surface.
        cairo_surface_flush(m_surface);
    }
    ~Picture() { cairo_surface_destroy(m_surface); }
    std::uint32_t At(int x, int y) const { return Pixel(m_surface, x, y); }
    static std::uint32_t Pixel(cairo_surface_t* s, int x, int y)
    {
        // Rows are addressed through the stride, which may exceed four bytes times the width; each
        // pixel is one native 32-bit word with alpha in the top byte.
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    // Pixels in `r` that `test` accepts.
    int Count(const RECT& r, const std::function<bool(int red, int green, int blue)>& test) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const std::uint32_t p = At(x, y);
                // The channels come from bits 16, 8 and 0, and the test's bool result adds 0 or 1
                // to the count.
                n += test((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        }
        return n;
    }

private:
    cairo_surface_t* m_surface;
};

// The painted close button shows frame `want` of the three stacked ones: checked on a pixel
// where that frame differs from both others.
void ExpectCloseFrame(const Picture& picture, const RECT& button, int want)
{
    // The strip holds the three button frames stacked vertically, each as tall as the button rect.
    CSkinImage strip;
    ASSERT_TRUE(LoadPngImage(155, strip));
    constexpr int kFrames = 3;
    const int h = RectHeight(button);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < RectWidth(button); ++x) {
            const std::uint32_t wanted = Picture::Pixel(strip.Surface(), x, want * h + y);
            // A pixel qualifies only if fully opaque in the wanted frame and different at the same
            // spot in both other frames; the first one found is compared and the check ends.
            bool distinct = (wanted >> 24) == 0xFF;
            for (int f = 0; f < kFrames && distinct; ++f)
                distinct = f == want || Picture::Pixel(strip.Surface(), x, f * h + y) != wanted;
            if (!distinct)
                continue;
            EXPECT_EQ(picture.At(button.left + x, button.top + y), wanted) << "frame " << want;
            return;
        }
    }
    // Reached only when every pixel of the wanted frame is transparent or shared with another
    // frame.
    ADD_FAILURE() << "no pixel tells frame " << want << " apart";
}

TEST_F(VipmsgWindow, TitleBarShowsSkinLogoHeaderAndTheCloseFrameOfItsState)
{
    Open();
    // The button is the window's top-right 40 by 20 pixels, two below the top edge.
    const RECT& button = notice->CloseButtonRect();
    EXPECT_EQ(button.left, 791);
    EXPECT_EQ(button.top, 2);
    EXPECT_EQ(button.right, 831);
    EXPECT_EQ(button.bottom, 22);
    const RECT header{35, 8, 400, 28};
    const auto dark = [](int r, int g, int b) { return r < 0x50 && g < 0x50 && b < 0x50; };
    {
        Picture p(*notice);
        ExpectCloseFrame(p, button, 0);
        // Over 5000 of the 480 by 30 pixels must lean blue, and the band right of the header must
        // hold no dark pixel, so the header is the only text there.
        EXPECT_GT(p.Count({300, 0, 780, 30}, [](int r, int, int b) { return b > r + 0x10; }), 5000) << "the blue title bar";
        EXPECT_GT(p.Count({10, 1, 32, 27}, [](int r, int, int b) { return r > 0xB0 && b < 0x80; }), 10) << "the gold logo";
        EXPECT_GT(p.Count(header, dark), 20) << "the header text";
        EXPECT_EQ(p.Count({400, 0, 780, 30}, dark), 0) << "nothing dark beyond the header";
    }
    platform->MouseMove(*notice, 810, 12);
    ExpectCloseFrame(Picture(*notice), button, 1);
    platform->LButtonDown(*notice, 810, 12);
    ExpectCloseFrame(Picture(*notice), button, 2);
    // Moving out while pressed returns the button to its normal frame at once.
    platform->MouseMove(*notice, 400, 12);
    ExpectCloseFrame(Picture(*notice), button, 0);

    const int darkBefore = Picture(*notice).Count(header, dark);
    // A longer agent name widens the header, so more dark pixels fall in the same band.
    notice->OnDialogBoxTopInfo("客服小美和小丽|在线|");
    EXPECT_GT(Picture(*notice).Count(header, dark), darkBefore) << "the longer header is drawn";
}

TEST_F(VipmsgWindow, PageUpdatesTheHeaderAndRepaints)
{
    Open();
    int offline = 0;
    // The callback counts how often the header turns to the offline form.
    notice->SetOnOffline([&] { ++offline; });
    CFakeWebView* view = View();
    ASSERT_NE(view, nullptr);
    struct Step {
        const char* argument;
        const char* header;
        int offlineCalls;
        bool repainted;
    };
    // A separatorless or empty argument keeps the header and triggers no repaint; each change
    // invalidates the window, and only the offline result calls the offline callback.
    const Step steps[] = {
        {"小美", kConnecting, 0, false},
        {"小美|在线|x", "我正在和[小美]聊天", 0, true},
        {"", "我正在和[小美]聊天", 0, false},
        {"小美|在线", "小美[离线]", 1, true},
        {"undefined|在线|", "我正在和[客服不在线]聊天", 1, true},
    };
    for (const Step& s : steps) {
        const int before = Native().Invalidations();
        ASSERT_TRUE(view->ScriptCall("WD_JAPI", {"DialogBoxTopInfo", s.argument})) << s.argument;
        EXPECT_EQ(notice->Header(), s.header) << s.argument;
        EXPECT_EQ(offline, s.offlineCalls) << s.argument;
        // Invalidations counts repaint requests on the native window, compared with its value
        // before the call.
        EXPECT_EQ(Native().Invalidations() > before, s.repainted) << s.argument;
    }
}

TEST_F(VipmsgWindow, EveryWayOfClosingOnlyAsksTheGameWindow)
{
    struct Way {
        const char* what;
        std::function<void(CVipmsgWnd&, CFakeWebView&)> close;
    };
    const Way ways[] = {
        {"API_close", [](CVipmsgWnd&, CFakeWebView& v) { EXPECT_TRUE(v.ScriptCall("API_close", {})); }},
        {"the page closes itself", [](CVipmsgWnd&, CFakeWebView& v) { v.FireWindowClosing(); }},
        {"the close button",
         [this](CVipmsgWnd& w, CFakeWebView&) {
             // The close button is released at 800, 10 without any earlier move or press, which
             // still closes.
             platform->DispatchPointer({w.GetSafeHwnd(), WM_LBUTTONUP, 0, MakeLParam(800, 10)});
         }},
    };
    for (const Way& way : ways) {
        Open();
        game.closedMessages = 0;
        ASSERT_NE(View(), nullptr);
        way.close(*notice, *View());
        // Before pumping nothing has arrived, so every way must post rather than send.
        EXPECT_EQ(game.closedMessages, 0) << way.what << ": posted, not sent";
        EXPECT_EQ(ClosedMessages(), 1) << way.what;
        // The notice stays a window: only the owner decides to destroy it.
        EXPECT_TRUE(notice->IsWindow()) << way.what << ": the game window closes it";
        notice.reset();
    }
}

TEST_F(VipmsgWindow, NewWindowsGoToTheDefaultBrowser)
{
    Open();
    CFakeWebView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->FireNewWindow3("https://orvel.example/faq"));
    // A file address is cancelled like any new window but never handed to the browser.
    EXPECT_TRUE(view->FireNewWindow3("file:///etc/passwd")) << "cancelled, and not opened either";
    ASSERT_EQ(platform->OpenedUrls().size(), 1u);
    EXPECT_EQ(platform->OpenedUrls()[0], "https://orvel.example/faq");
}

// Whatever the window waits for, a body of its own stands where the page would be (also below a
// shown page, which the engine leaves transparent until its first frame), and the header says
// what goes on; only a failure offers the retry, whose click asks the game window.
TEST_F(VipmsgWindow, WithoutAPageABodySaysWhyAndOnlyAFailureOffersARetry)
{
    struct Case {
        const char* what;
        std::function<void(CVipmsgWnd&)> reach;
        CVipmsgWnd::State state;
        const char* header;
        bool pageShown;
    };
    // Reconnecting differs from connecting only once a page has loaded; before that
    // ShowReconnecting leaves the Connecting state and header. Failing hides an already loaded
    // page.
    const Case cases[] = {
        {"connecting, no link yet", [](CVipmsgWnd&) {}, CVipmsgWnd::State::Connecting, kConnecting, false},
        {"page loading", [](CVipmsgWnd& w) { w.ShowPage(kPageUrl); }, CVipmsgWnd::State::Page, kConnecting, false},
        {"failed", [](CVipmsgWnd& w) { w.ShowFailed(); }, CVipmsgWnd::State::Failed, "无法连接客服，请稍后重试", false},
        {"failed after a page",
         [this](CVipmsgWnd& w) {
             w.ShowPage(kPageUrl);
             View()->FireDocumentComplete(kPageUrl);
             w.ShowFailed();
         },
         CVipmsgWnd::State::Failed, "无法连接客服，请稍后重试", false},
        {"reconnecting a page",
         [this](CVipmsgWnd& w) {
             w.ShowPage(kPageUrl);
             View()->FireDocumentComplete(kPageUrl);
             w.ShowReconnecting();
         },
         CVipmsgWnd::State::Reconnecting, "客服连接中断，正在重连…", true},
        {"reconnecting before any page", [](CVipmsgWnd& w) { w.ShowReconnecting(); }, CVipmsgWnd::State::Connecting,
         kConnecting, false},
    };
    const RECT header{35, 8, 300, 28};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty page address leaves the browser without navigations, so each case reaches its
        // state only through the calls in reach.
        Open(true, "");
        notice->ShowWindow(SW_SHOW);
        EXPECT_TRUE(View()->Navigations().empty()) << "nothing to load without a link";
        c.reach(*notice);
        EXPECT_EQ(notice->GetState(), c.state);
        EXPECT_EQ(notice->Header(), c.header);
        EXPECT_EQ(notice->IsPageShown(), c.pageShown);
        EXPECT_EQ(View()->Visible(), c.pageShown);
        const Picture p(*notice);
        EXPECT_GT(p.Count(header, kTextInk), 20) << "the header is drawn";
        EXPECT_NE(p.At(400, 200), 0xFFF0F0F0u) << "a body, not a bare background";
        EXPECT_GT(p.Count(kBodyTextBand, kTextInk), 20) << "saying why there is no page";

        const bool failed = c.state == CVipmsgWnd::State::Failed;
        const RECT retry = notice->RetryRect();
        // RetryRect is empty in every state but Failed, and then lies left of the close button.
        EXPECT_EQ(RectWidth(retry) > 0, failed);
        if (failed) {
            EXPECT_LE(retry.right, notice->CloseButtonRect().left) << "left of the close button";
            EXPECT_GT(p.Count(retry, kTextInk), 10) << "the retry is drawn";
        }
        // The retry's place: a click there retries, or elsewhere starts a drag of the window.
        const POINT at = failed ? POINT{(retry.left + retry.right) / 2, (retry.top + retry.bottom) / 2} : POINT{750, 15};
        game.retryMessages = 0;
        const int drags = Native().MoveDrags();
        platform->LButtonDown(*notice, at.x, at.y);
        platform->LButtonUp(*notice, at.x, at.y);
        platform->PumpMessages();
        // A retry click posts one WM_VIP_RETRY and starts no drag; elsewhere the same click starts
        // one drag and posts nothing, and no case may post a close.
        EXPECT_EQ(game.retryMessages, failed ? 1 : 0);
        EXPECT_EQ(Native().MoveDrags() - drags, failed ? 0 : 1);
        EXPECT_EQ(game.closedMessages, 0);
        notice.reset();
    }
}

TEST_F(VipmsgWindow, ShowsItselfOnEveryLoadOnlyWhenAsked)
{
    struct Case {
        bool showWhenLoaded;
        bool hasDocument;
        bool visible;
    };
    const Case cases[] = {
        {true, true, true},
        {true, false, false},  // a load given up shows nothing
        {false, true, false},
    };
    for (const Case& c : cases) {
        Open(c.showWhenLoaded);
        ASSERT_NE(View(), nullptr);
        // The second argument tells whether the load produced a document; without one the window
        // stays hidden even when asked to show.
        View()->FireDocumentComplete(kPageUrl, c.hasDocument);
        EXPECT_EQ(notice->IsWindowVisible() != FALSE, c.visible) << c.showWhenLoaded << c.hasDocument;
        notice.reset();
    }

    Open(true);
    View()->FireLoad(kPageUrl);
    // Hiding between loads checks that showing is redone on each load, not just the first.
    notice->ShowWindow(SW_HIDE);
    View()->FireLoad(kPageUrl);
    EXPECT_TRUE(notice->IsWindowVisible()) << "again at the next load";
}

TEST_F(VipmsgWindow, KeysReachThePageOrAreKeptFromIt)
{
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        bool swallowed;
        bool offered;
    };
    // swallowed is whether dispatch consumed the message, offered whether the page received it as
    // a key: Enter goes only to the page, Escape nowhere, and Backspace passes on without reaching
    // the page's key handling.
    const Case cases[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE, true, false},
        {"Backspace", WM_KEYDOWN, VK_BACK, false, false},
        {"Enter", WM_KEYDOWN, VK_RETURN, true, true},
        {"Enter as a character", WM_CHAR, VK_RETURN, true, true},
        {"a letter", WM_KEYDOWN, 'A', false, true},
        {"F5", WM_KEYDOWN, VK_F5, false, true},
        // Mouse messages carry button flags where keys carry codes: Ctrl+Shift+left (13) is no Enter.
        {"a drag with Ctrl and Shift", WM_MOUSEMOVE, 13, false, true},
    };
    Open();
    CFakeWebView* view = View();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        const std::size_t offeredBefore = view->OfferedKeys().size();
        // The point 400, 10 places the move over the title bar, outside the close button.
        const LPARAM at = c.message == WM_MOUSEMOVE ? MakeLParam(400, 10) : 0;
        EXPECT_EQ(platform->DispatchInput({notice->GetSafeHwnd(), c.message, c.wParam, at}), c.swallowed) << c.what;
        EXPECT_EQ(view->OfferedKeys().size() > offeredBefore, c.offered) << c.what;
    }
    // No key of the table may open the exit question that Alt+F4 asks.
    EXPECT_TRUE(platform->ShownBoxes().empty());
}

TEST_F(VipmsgWindow, AltF4AsksWhetherToQuitTheProgram)
{
    Open();
    for (int answer : {IDCANCEL, IDOK}) {
        platform->ScriptAnswer(answer);
        // Alt+F4 arrives as WM_SYSKEYDOWN and is swallowed whatever the answer; Cancel leaves the
        // launcher, OK destroys it, and the notice itself stays.
        EXPECT_TRUE(platform->DispatchInput({notice->GetSafeHwnd(), WM_SYSKEYDOWN, VK_F4, 0}));
        EXPECT_EQ(launcher.IsWindow(), answer == IDCANCEL);
    }
    ASSERT_EQ(platform->ShownBoxes().size(), 2u);
    EXPECT_EQ(platform->ShownBoxes()[0].text, "确定要退出吗？");
    EXPECT_EQ(platform->ShownBoxes()[0].caption, "退出提示");
    EXPECT_EQ(platform->ShownBoxes()[0].type, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_TRUE(notice->IsWindow());
    // Quitting goes through the main window, so no close request reaches the owner.
    EXPECT_EQ(ClosedMessages(), 0) << "the program's exit, not the window's";
}

TEST_F(VipmsgWindow, WithoutABrowserOnlyTheTitleBarRemainsAndStillCloses)
{
    // The next web view creation fails, so the notice has no page but must still paint its body
    // and title bar.
    platform->FailNextWebView();
    Open(true);
    EXPECT_TRUE(notice->IsWindow());
    EXPECT_EQ(notice->Page(), nullptr);
    notice->ShowWindow(SW_SHOW);
    Picture p(*notice);
    EXPECT_NE(p.At(400, 300), 0xFFF0F0F0u) << "the window's own body below the title bar, not a bare background";
    EXPECT_GT(p.Count(kBodyTextBand, kTextInk), 20) << "saying it is connecting";
    ExpectCloseFrame(p, notice->CloseButtonRect(), 0);
    // With no page, a letter passes through unswallowed.
    EXPECT_FALSE(platform->DispatchInput({notice->GetSafeHwnd(), WM_KEYDOWN, 'A', 0}));
    platform->MouseMove(*notice, 810, 12);
    platform->LButtonDown(*notice, 810, 12);
    platform->LButtonUp(*notice, 810, 12);
    EXPECT_EQ(ClosedMessages(), 1);
}

}  // namespace
}  // namespace velmoor::test
