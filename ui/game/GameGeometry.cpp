/*
 * Computes the game window's geometry from plain sizes: where it opens on a monitor, the title-bar
 * rectangles, and which resize border a client point falls on. LayoutTitleBar chains each button
 * from the right edge of the one before it, so changing one image size shifts every button after
 * it. The codes BorderHitTest returns are what CursorForHitTest and SizeCommandForHitTest take.
 */
#include "ui/game/GameGeometry.h"

namespace velmoor {

namespace {
constexpr int kMaxWidth = 1300;
constexpr int kMaxHeight = 820;
constexpr int kHeightMargin = 80;   // left to the task bar on screens lower than kMaxHeight
constexpr int kRaiseBy = 37;        // opens this much above the monitor's middle
constexpr int kButtonTop = 9;
constexpr int kWindowButtonTop = 7;
constexpr int kPayFromRight = 391;
constexpr int kBadgeFromRight = 471;
constexpr int kButtonGap = 5;
constexpr int kWindowButtonsGap = 8;  // between the boss-key button and minimise
constexpr int kWindowButtonGap = 3;
constexpr int kDragBandGap = 5;
constexpr int kBorderIn = 3;   // a resize border reaches this far into the client area
constexpr int kBorderOut = 2;  // ... and this far past the right and bottom edges
constexpr int kTopBorderIn = 4;

// Turns a width and height into the RECT's right and bottom: Rect(10, 9, 75, 22) is {10, 9, 85,
// 31}.
RECT Rect(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}
}  // namespace

// Example: a 1920 × 1080 monitor gives width 1300, height 820, x (1920 − 1300) / 2 = 310 and y
// (1080 − 37 − 820) / 2 = 111. A 1280 × 720 one gives 1280 × 640 at x 0, y (720 − 37 − 640) / 2 =
// 21. Both are then offset by the monitor's own origin.
RECT GameWindowPlacement(const RECT& monitor)
{
    const int screenW = RectWidth(monitor);
    const int screenH = RectHeight(monitor);
    const int width = screenW < kMaxWidth ? screenW : kMaxWidth;
    const int height = screenH < kMaxHeight ? screenH - kHeightMargin : kMaxHeight;
    const int x = (screenW - width) / 2;
    const int y = (screenH - kRaiseBy - height) / 2;
    return Rect(monitor.left + x, monitor.top + y, width, height);
}

TitleBarStateSizes DefaultTitleBarStateSizes()
{
    return {{75, 22}, {65, 22}, {75, 22}, {65, 22}, {25, 25}, {25, 25}, {25, 25}};
}

// With width 1300 and the default sizes: pay 909–984, server 989–1054, clear-cache 1059–1134 and
// boss key 1139–1204, all from y 9 to 31. Then minimise 1212–1237, maximise 1240–1265 and close
// 1268–1293, from y 7 to 32. Clear-cache and boss key take their bottom from the server button,
// and maximise and close take theirs from minimise.
TitleBarLayout LayoutTitleBar(int width, const TitleBarStateSizes& s, bool badgePlaced)
{
    TitleBarLayout l;
    auto& r = l.rects;
    r[kPay] = Rect(width - kPayFromRight, kButtonTop, s.pay.cx, s.pay.cy);
    r[kServer] = Rect(r[kPay].right + kButtonGap, kButtonTop, s.server.cx, s.server.cy);
    r[kClearCache] = {r[kServer].right + kButtonGap, kButtonTop, r[kServer].right + kButtonGap + s.clear.cx, r[kServer].bottom};
    r[kBossKey] = {r[kClearCache].right + kButtonGap, kButtonTop, r[kClearCache].right + kButtonGap + s.boss.cx, r[kServer].bottom};
    r[kMinimise] = Rect(r[kBossKey].right + kWindowButtonsGap, kWindowButtonTop, s.minimise.cx, s.minimise.cy);
    r[kMaximise] = {r[kMinimise].right + kWindowButtonGap, kWindowButtonTop,
                    r[kMinimise].right + kWindowButtonGap + s.maximise.cx, r[kMinimise].bottom};
    r[kClose] = {r[kMaximise].right + kWindowButtonGap, kWindowButtonTop, r[kMaximise].right + kWindowButtonGap + s.close.cx,
                 r[kMinimise].bottom};
    if (badgePlaced)
        r[kVipBadge] = {width - kBadgeFromRight, kButtonTop, width - kBadgeFromRight + kVipBadgeWidth, kVipBadgeBottom};
    // The band ends 5 pixels before the leftmost element: at 824 with the badge at 829, or at 904
    // without it.
    const int dragRight = (badgePlaced ? r[kVipBadge].left : r[kPay].left) - kDragBandGap;
    l.dragBand = {0, 0, dragRight, kTitleBarHeight};
    return l;
}

// The first band holding the point wins. With an 800 × 600 client, (1, 1) is HTTOPLEFT and (799,
// 300) is HTRIGHT. (400, 2) is HTTOP, since the top band reaches 4 pixels in, and (400, 300) is
// HTNOWHERE.
int BorderHitTest(POINT p, int cw, int ch)
{
    struct Band {
        RECT rect{};
        int hit;
    };
    // In this order: the corners before the edges that share their pixels.
    const Band bands[] = {
        {{-kBorderIn, ch - kBorderIn, kBorderIn, ch + kBorderOut}, HTBOTTOMLEFT},
        {{-kBorderIn, -kBorderIn, kBorderIn, kBorderIn}, HTTOPLEFT},
        {{cw - kBorderIn, -kBorderIn, cw + kBorderOut, kBorderIn}, HTTOPRIGHT},
        {{cw - kBorderIn, ch - kBorderIn, cw + kBorderOut, ch + kBorderOut}, HTBOTTOMRIGHT},
        {{-kBorderIn, -kBorderIn, kBorderIn, ch}, HTLEFT},
        {{-kBorderIn, -kBorderIn, cw, kTopBorderIn}, HTTOP},
        {{-kBorderIn, ch - kBorderIn, cw, ch}, HTBOTTOM},
        {{cw - kBorderIn, -kBorderIn, cw, ch}, HTRIGHT},
    };
    for (const Band& band : bands) {
        if (PtInRect(band.rect, p))
            return band.hit;
    }
    return HTNOWHERE;
}

Cursor CursorForHitTest(int hitTest)
{
    switch (hitTest) {
    case HTTOP:
    case HTBOTTOM: return Cursor::SizeNS;
    case HTLEFT:
    case HTRIGHT: return Cursor::SizeWE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return Cursor::SizeNWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return Cursor::SizeNESW;
    default: return Cursor::Arrow;
    }
}

WPARAM SizeCommandForHitTest(int hitTest)
{
    constexpr WPARAM kCaptionMove = 0xF014;  // SC_MOVE for a press on the caption
    switch (hitTest) {
    case HTLEFT: return SC_SIZE + WMSZ_LEFT;
    case HTRIGHT: return SC_SIZE + WMSZ_RIGHT;
    case HTTOP: return SC_SIZE + WMSZ_TOP;
    case HTTOPLEFT: return SC_SIZE + WMSZ_TOPLEFT;
    case HTTOPRIGHT: return SC_SIZE + WMSZ_TOPRIGHT;
    case HTBOTTOM: return SC_SIZE + WMSZ_BOTTOM;
    case HTBOTTOMLEFT: return SC_SIZE + WMSZ_BOTTOMLEFT;
    case HTBOTTOMRIGHT: return SC_SIZE + WMSZ_BOTTOMRIGHT;
    case HTCAPTION: return kCaptionMove;
    default: return 0;
    }
}

}  // namespace velmoor
