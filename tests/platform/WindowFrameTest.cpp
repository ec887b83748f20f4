/*
 * Tests frame behaviour on the fake platform: which monitor a rectangle belongs to, where maximise
 * and restore put a window, how a hit test sends pointer input to client or frame handlers, how
 * mouse-leave tracking reports, and how a minimum tracking size and resize drags reach the native
 * window. FramedWnd writes each pointer handler call into its log as text, so a test compares the
 * whole sequence at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CWnd.h"
#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

// A window with a 5-pixel resize border on its left, a minimum tracking size, and a log of
// the pointer messages it gets.
class FramedWnd : public CWnd {
public:
    std::vector<std::string> log;
    static constexpr int kBorder = 5;

    bool Create(const RECT& rect) { return CreateEx(0, "framed", WS_POPUP, rect, kNoWindow, 0); }

protected:
    // Points less than kBorder pixels from the client's left edge count as the left resize border,
    // all others as client area.
    LRESULT OnNcHitTest(POINT screen) override { return ScreenToClient(screen).x < kBorder ? HTLEFT : HTCLIENT; }
    BOOL OnSetCursor(int hit, UINT) override
    {
        log.push_back("cursor " + std::to_string(hit));
        return TRUE;
    }
    void OnMouseMove(UINT, POINT p) override { log.push_back("move " + std::to_string(p.x)); }
    void OnLButtonDown(UINT, POINT p) override { log.push_back("down " + std::to_string(p.x)); }
    void OnNcLButtonDown(int hit, POINT screen) override
    {
        log.push_back("ncdown " + std::to_string(hit) + " at " + std::to_string(screen.x));
    }
    void OnMouseLeave() override { log.push_back("leave"); }
    // Only the limit is set; the window's own size is not changed by it, as the minimum-size test
    // checks with a 100-pixel window.
    void OnGetMinMaxInfo(MINMAXINFO* info) override { info->ptMinTrackSize = {300, 200}; }
};

class WindowFrame : public ::testing::Test {
protected:
    void SetUp() override { platform = &CFakePlatform::InstallNew(); }
    CFakePlatform* platform = nullptr;
};

// Two monitors side by side, the primary one on the right and with a panel on its top.
const std::vector<MonitorInfo> kTwoMonitors{
    {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, false},
    {{1280, 0, 3200, 1080}, {1280, 32, 3200, 1080}, true},
};

TEST_F(WindowFrame, MonitorsAreFoundByPrimaryFlagAndByOverlap)
{
    platform->SetMonitors(kTwoMonitors);
    EXPECT_EQ(platform->PrimaryMonitor().rect.left, 1280);
    // ScreenSize is the primary monitor's size: 3200 − 1280 = 1920.
    EXPECT_EQ(platform->ScreenSize().cx, 1920);
    // The rectangle spans x 1000..1400: 280 pixels on the left monitor and 120 on the right, so
    // the left one wins.
    EXPECT_EQ(platform->MonitorFromRect({1000, 10, 1400, 300}).rect.left, 0) << "most of it is on the left one";
    // Here 80 pixels lie on the left monitor and 320 on the right, so the right one wins.
    EXPECT_EQ(platform->MonitorFromRect({1200, 10, 1600, 300}).rect.left, 1280);
    EXPECT_TRUE(platform->MonitorFromRect({-500, -500, -10, -10}).primary) << "off every monitor: the primary";

    platform->SetMonitors({kTwoMonitors[0]});
    EXPECT_EQ(platform->PrimaryMonitor().rect.right, 1280) << "none marked: the first";
    platform->SetMonitors({});
    EXPECT_EQ(platform->ScreenSize().cx, 1024) << "none at all: a usable default";
}

TEST_F(WindowFrame, MaximiseCoversTheWorkAreaOfItsMonitorAndRestoreGoesBack)
{
    platform->SetMonitors(kTwoMonitors);
    FramedWnd w;
    ASSERT_TRUE(w.Create({1500, 100, 2100, 500}));
    w.ShowWindow(SW_MAXIMIZE);
    RECT r{};
    w.GetWindowRect(r);
    EXPECT_EQ(r.left, 1280);
    EXPECT_EQ(r.top, 32) << "the panel stays visible";
    EXPECT_EQ(r.right, 3200);
    EXPECT_EQ(r.bottom, 1080);
    EXPECT_TRUE(w.IsZoomed());
    // Maximising a window that is already maximised must not overwrite the saved normal rectangle
    // with the maximised one.
    w.ShowWindow(SW_MAXIMIZE);
    w.ShowWindow(SW_RESTORE);
    w.GetWindowRect(r);
    EXPECT_EQ(r.left, 1500) << "a second maximise does not forget the normal place";
    EXPECT_EQ(r.bottom, 500);
    EXPECT_FALSE(w.IsZoomed());

    w.ShowWindow(SW_MAXIMIZE);
    w.ShowWindow(SW_MINIMIZE);
    w.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(w.IsZoomed()) << "restoring from minimised keeps it maximised";
}

TEST_F(WindowFrame, HitTestRoutesPointerToClientOrFrame)
{
    FramedWnd w;
    ASSERT_TRUE(w.Create({100, 100, 500, 400}));
    platform->MouseMove(w, 50, 10);
    platform->MouseMove(w, 2, 10);
    platform->LButtonDown(w, 2, 10);
    platform->LButtonDown(w, 50, 10);
    // At client x 50 the hit is the client (1), so a cursor entry and a move; at x 2 the hit is
    // the left border (10), so a cursor entry and no move. The press at x 2 goes to the frame
    // handler with screen x 100 + 2 = 102, the press at 50 to the client handler.
    EXPECT_EQ(w.log, (std::vector<std::string>{"cursor 1", "move 50", "cursor 10", "ncdown 10 at 102", "down 50"}));
}

TEST_F(WindowFrame, LeaveIsReportedOncePerTrackingRequest)
{
    FramedWnd w;
    ASSERT_TRUE(w.Create({0, 0, 100, 100}));
    // Before TrackMouseLeave no leave is reported; after one request only the first leave gets
    // through.
    platform->MouseLeave(w);
    w.TrackMouseLeave();
    platform->MouseLeave(w);
    platform->MouseLeave(w);
    EXPECT_EQ(w.log, (std::vector<std::string>{"leave"}));
}

TEST_F(WindowFrame, MinimumTrackingSizeAndDragsReachTheBackend)
{
    FramedWnd w;
    ASSERT_TRUE(w.Create({0, 0, 100, 100}));
    CFakeWindow* native = CFakePlatform::NativeOf(w);
    EXPECT_EQ(native->MinTrackSize().cx, 300);
    EXPECT_EQ(native->MinTrackSize().cy, 200);
    RECT r{};
    w.GetWindowRect(r);
    EXPECT_EQ(RectWidth(r), 100) << "the limit is the user's, not the program's";
    // SC_SIZE plus an edge code starts a resize drag, which the native window records as the
    // matching hit-test code.
    w.SendMsg(WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT);
    w.SendMsg(WM_SYSCOMMAND, SC_SIZE + WMSZ_LEFT);
    EXPECT_EQ(native->ResizeDrags(), (std::vector<int>{HTBOTTOMRIGHT, HTLEFT}));
}

}  // namespace
}  // namespace velmoor
