#pragma once
#include <array>

#include "platform/WinTypes.h"

namespace velmoor {

// The geometry of the game window: where it opens, its title-bar layout and its resize borders.
// Pure functions of sizes, so they hold on any backend.

// Title-bar elements; the numbers are the hovered-element values (0: none).
enum GameElement { kNoElement = 0, kServer, kClearCache, kBossKey, kMinimise, kMaximise, kClose, kVipBadge, kPay, kElementCount };

constexpr int kTitleBarHeight = 30;
constexpr int kVipBadgeWidth = 75;
constexpr int kVipBadgeBottom = 31;

// The window's rectangle when it opens on `monitor` (root coordinates): at most 1300 wide, 80
// less than the monitor's height below 820, centred a little above the middle.
RECT GameWindowPlacement(const RECT& monitor);

// One state of each title-bar button image.
struct TitleBarStateSizes {
    SIZE pay{};
    SIZE server{};
    SIZE clear{};
    SIZE boss{};
    SIZE minimise{};
    SIZE maximise{};
    SIZE close{};
};

// The button images' states as drawn (two stacked states, three side by side).
TitleBarStateSizes DefaultTitleBarStateSizes();

struct TitleBarLayout {
    std::array<RECT, kElementCount> rects{};  // by GameElement; kNoElement unused
    RECT dragBand{};
};

// The layout for client width `width`; the badge is placed or left empty (0, 0, 0, 0).
TitleBarLayout LayoutTitleBar(int width, const TitleBarStateSizes& sizes, bool badgePlaced);

// Which resize border a client point is on, for a client area of `width` × `height`:
// HTLEFT ... HTBOTTOMRIGHT, or HTNOWHERE inside.
int BorderHitTest(POINT client, int width, int height);

// The cursor over a hit-test code: the sizing arrows on borders, else the arrow.
Cursor CursorForHitTest(int hitTest);

// The WM_SYSCOMMAND that drags the border `hitTest` (SC_SIZE + edge, or the caption's move);
// 0 for a code that drags nothing.
WPARAM SizeCommandForHitTest(int hitTest);

}  // namespace velmoor
