/*
 * Checks the pure geometry helpers of the game window against fixed tables: where the window opens
 * on a monitor, where each title-bar element sits, which border band a client point falls in, and
 * which cursor and size command each hit code gets. Each case gives exact pixel values, so any
 * change to a margin, gap or band width shows up as a failed coordinate.
 */
#include <gtest/gtest.h>

#include "ui/game/GameGeometry.h"

namespace velmoor {
namespace {

// The last case is the 1920 × 1080 case moved by the monitor's origin: 1920 + 310 = 2230 and 200 +
// 111 = 311. The placement is therefore relative to the monitor and not to the screen.
TEST(GameGeometry, OpeningPlacementOnTheMonitor)
{
    struct Case {
        RECT monitor{};
        RECT window{};
    };
    const Case cases[] = {
        {{0, 0, 1280, 800}, {0, 21, 1280, 741}},
        {{0, 0, 1920, 1080}, {310, 111, 1610, 931}},
        {{0, 0, 1024, 768}, {0, 21, 1024, 709}},  // 688 high: the minimum is only for dragging
        {{0, 0, 1300, 820}, {0, -18, 1300, 802}},  // exactly the limits: full size, raised
        {{1920, 200, 3840, 1280}, {2230, 311, 3530, 1131}},  // a primary monitor right of another
    };
    for (const Case& c : cases) {
        const RECT r = GameWindowPlacement(c.monitor);
        // The monitor's right edge is streamed so that a failure names its case.
        EXPECT_EQ(r.left, c.window.left) << c.monitor.right;
        EXPECT_EQ(r.top, c.window.top) << c.monitor.right;
        EXPECT_EQ(r.right, c.window.right) << c.monitor.right;
        EXPECT_EQ(r.bottom, c.window.bottom) << c.monitor.right;
    }
}

// The buttons are packed leftwards from 7 pixels inside the right edge (1293 = 1300 − 7). The
// three window buttons are 25 wide with 3-pixel gaps, and they sit 8 pixels from the boss key
// (1204 → 1212). The state buttons are 75 or 65 wide with 5-pixel gaps.
TEST(GameGeometry, TitleBarLayoutAt1300)
{
    const TitleBarLayout l = LayoutTitleBar(1300, DefaultTitleBarStateSizes(), false);
    struct Case {
        GameElement element;
        RECT rect{};
    };
    const Case cases[] = {
        {kPay, {909, 9, 984, 31}},       {kServer, {989, 9, 1054, 31}},   {kClearCache, {1059, 9, 1134, 31}},
        {kBossKey, {1139, 9, 1204, 31}}, {kMinimise, {1212, 7, 1237, 32}}, {kMaximise, {1240, 7, 1265, 32}},
        {kClose, {1268, 7, 1293, 32}},   {kVipBadge, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT& r = l.rects[c.element];
        EXPECT_EQ(r.left, c.rect.left) << c.element;
        EXPECT_EQ(r.top, c.rect.top) << c.element;
        EXPECT_EQ(r.right, c.rect.right) << c.element;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.element;
    }
    // 904 = 909 − 5: the drag band stops one gap short of the leftmost placed element.
    EXPECT_EQ(l.dragBand.right, 904) << "up to the pay button without a badge";
    EXPECT_EQ(l.dragBand.bottom, 30);

    // With the badge, a 75-wide rectangle takes the next slot, 829..904. The drag band then ends
    // at 824 = 829 − 5.
    const TitleBarLayout withBadge = LayoutTitleBar(1300, DefaultTitleBarStateSizes(), true);
    EXPECT_EQ(withBadge.rects[kVipBadge].left, 829);
    EXPECT_EQ(withBadge.rects[kVipBadge].right, 904);
    EXPECT_EQ(withBadge.rects[kVipBadge].bottom, 31);
    EXPECT_EQ(withBadge.dragBand.right, 824) << "up to the badge when it is placed";
}

// The corners are tested before the edges, so a point inside both bands reports the corner. On the
// left, (2,2) is a corner, while (3,2) is top and (0,3) is left. Points just inside the bands,
// such as x = 3, y = 4 or ch − 4, report HTNOWHERE.
TEST(GameGeometry, BorderBandsCornersFirst)
{
    constexpr int cw = 1300;
    constexpr int ch = 820;
    struct Case {
        POINT p{};
        int hit;
    };
    const Case cases[] = {
        {{0, 0}, HTTOPLEFT},        {{2, 2}, HTTOPLEFT},         {{3, 2}, HTTOP},
        {{0, 3}, HTLEFT},           {{0, ch - 1}, HTBOTTOMLEFT}, {{0, ch - 3}, HTBOTTOMLEFT},
        {{0, ch - 4}, HTLEFT},      {{cw - 1, 0}, HTTOPRIGHT},   {{cw - 3, 2}, HTTOPRIGHT},
        {{cw - 1, 3}, HTTOP},       {{cw - 1, 4}, HTRIGHT},     {{cw - 4, 3}, HTTOP},        {{cw - 1, ch - 1}, HTBOTTOMRIGHT},
        {{cw / 2, ch - 1}, HTBOTTOM}, {{cw / 2, ch - 3}, HTBOTTOM}, {{cw / 2, ch - 4}, HTNOWHERE},
        {{cw / 2, 4}, HTNOWHERE},   {{3, ch / 2}, HTNOWHERE},    {{cw - 4, ch / 2}, HTNOWHERE},
        {{cw / 2, ch / 2}, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BorderHitTest(c.p, cw, ch), c.hit) << c.p.x << "," << c.p.y;
}

// HTCLIENT gets the arrow and a command of zero. Every sizing code gets its own command value.
TEST(GameGeometry, CursorsAndDragCommandsByHitCode)
{
    struct Case {
        int hit;
        Cursor cursor;
        WPARAM command;
    };
    const Case cases[] = {
        {HTLEFT, Cursor::SizeWE, 0xF001},        {HTRIGHT, Cursor::SizeWE, 0xF002},
        {HTTOP, Cursor::SizeNS, 0xF003},         {HTTOPLEFT, Cursor::SizeNWSE, 0xF004},
        {HTTOPRIGHT, Cursor::SizeNESW, 0xF005},  {HTBOTTOM, Cursor::SizeNS, 0xF006},
        {HTBOTTOMLEFT, Cursor::SizeNESW, 0xF007}, {HTBOTTOMRIGHT, Cursor::SizeNWSE, 0xF008},
        {HTCLIENT, Cursor::Arrow, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CursorForHitTest(c.hit), c.cursor) << c.hit;
        EXPECT_EQ(SizeCommandForHitTest(c.hit), c.command) << c.hit;
    }
}

}  // namespace
}  // namespace velmoor
