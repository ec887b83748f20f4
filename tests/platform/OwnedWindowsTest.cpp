/*
 * Tests how windows tied to another window follow it on the fake platform: a panel made the
 * owner's child, a dialog that is only owned, a message box over the active window, and the
 * owner's tool tip. Every test starts from the fixture's setup, which installs a fresh fake
 * platform with one monitor and shows all three windows. The tests hide, minimise, move and
 * destroy the owner, then read visibility from the native fake window, positions from
 * GetWindowRect and stacking from StackStamp.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/CToolTipWnd.h"
#include "platform/CWnd.h"
#include "platform/MessageBox.h"
#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

class PlainWnd : public CWnd {
public:
    // The owner handle goes straight to CreateEx; the fixture uses it to tie the panel and the
    // dialog to the main window.
    bool Create(const RECT& rect, HWND owner = kNoWindow) { return CreateEx(0, "", WS_POPUP, rect, owner, 0); }
};

// A game-like window with a panel riding on it and a dialog it owns, on one 1920 × 1080 screen
// whose work area ends above a 40-pixel panel.
class OwnedWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform = &CFakePlatform::InstallNew();
        // One primary monitor, 1920 × 1080, whose work area stops at y 1040; the held positions in
        // the move test come from these edges.
        platform->SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}});
        ASSERT_TRUE(owner.Create({100, 100, 1400, 900}));
        owner.ShowWindow(SW_SHOW);
        ASSERT_TRUE(child.Create({1000, 140, 1238, 410}, owner.GetSafeHwnd()));
        // The panel is both owned and made a child; only a child follows the owner's moves, while
        // the dialog, merely owned, stays where it is.
        child.SetParent(&owner);
        child.ShowWindow(SW_SHOW);
        ASSERT_TRUE(dialog.Create({500, 400, 855, 569}, owner.GetSafeHwnd()));
        dialog.ShowWindow(SW_SHOW);
    }

    static RECT Rect(const CWnd& wnd)
    {
        RECT r{};
        wnd.GetWindowRect(r);
        return r;
    }
    // Reads what the native window shows, which can differ from what the program asked for, as
    // when a child is shown under a hidden parent.
    static bool Viewable(const CWnd& wnd) { return CFakePlatform::NativeOf(wnd)->GetState().visible; }

    CFakePlatform* platform = nullptr;
    PlainWnd owner;
    PlainWnd child;
    PlainWnd dialog;
};

TEST_F(OwnedWindows, HidingTheOwnerHidesThemAndShowingItBringsThemBackInTheirOrder)
{
    child.SetForegroundWindow();  // the panel was on top of the dialog
    owner.ShowWindow(SW_HIDE);
    EXPECT_FALSE(Viewable(owner));
    EXPECT_FALSE(Viewable(child));
    EXPECT_FALSE(Viewable(dialog));

    owner.ShowWindow(SW_SHOW);
    EXPECT_TRUE(Viewable(child));
    EXPECT_TRUE(Viewable(dialog));
    // A higher stamp is higher in the stack: the panel, brought forward before hiding, returns
    // above the dialog, and both return above the owner.
    EXPECT_GT(child.StackStamp(), dialog.StackStamp());
    EXPECT_GT(dialog.StackStamp(), owner.StackStamp());
    // Coming back into view does not move the panel; it is at the place it was created.
    EXPECT_EQ(Rect(child).left, 1000);
    EXPECT_EQ(Rect(child).top, 140);
}

TEST_F(OwnedWindows, AWindowTheProgramHidItselfStaysHidden)
{
    dialog.ShowWindow(SW_HIDE);
    owner.ShowWindow(SW_HIDE);
    // This request must be remembered even though the panel is already hidden, so that the owner's
    // return leaves it hidden.
    child.ShowWindow(SW_HIDE);  // hidden while already gone with its owner
    owner.ShowWindow(SW_SHOW);
    EXPECT_FALSE(Viewable(dialog));
    EXPECT_FALSE(Viewable(child));
}

TEST_F(OwnedWindows, AChildAskedToShowWhileItsParentIsHiddenAppearsWithTheParent)
{
    child.ShowWindow(SW_HIDE);
    owner.ShowWindow(SW_HIDE);
    child.ShowWindow(SW_SHOW);  // its page finished loading meanwhile
    // The request is kept but not carried out while the parent is hidden.
    EXPECT_FALSE(Viewable(child));
    owner.ShowWindow(SW_SHOW);
    EXPECT_TRUE(Viewable(child));
}

TEST_F(OwnedWindows, MinimisingTheOwnerTakesThemAlong)
{
    owner.ShowWindow(SW_MINIMIZE);
    EXPECT_FALSE(Viewable(child));
    EXPECT_FALSE(Viewable(dialog));
    owner.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(Viewable(child));
    EXPECT_TRUE(Viewable(dialog));

    platform->MinimiseByUser(owner, true);  // the window manager's minimise
    EXPECT_FALSE(Viewable(child));
    platform->MinimiseByUser(owner, false);
    EXPECT_TRUE(Viewable(child));
    EXPECT_TRUE(Viewable(dialog));
}

TEST_F(OwnedWindows, AChildMovesWithItsParentInsideTheWorkArea)
{
    struct Case {
        int dx, dy;
        RECT childAt{};
    };
    // The owner starts at (100,100) and the panel at (1000,140), an offset of (900,40). Moving by
    // (700,0) would put the panel's right edge at 1938, so it is held at 1920 − 238 = 1682; moving
    // down 800 would put its bottom at 1210, so it is held at 1040 − 270 = 770.
    const Case cases[] = {
        {-50, 30, {950, 170, 1188, 440}},     // the same offset
        {700, 0, {1682, 140, 1920, 410}},     // held at the right edge of the screen
        {0, 800, {1000, 770, 1238, 1040}},    // held above the panel
        {0, 0, {1000, 140, 1238, 410}},       // back: the offset it had, not the held one
    };
    for (const Case& c : cases) {
        // The owner keeps its 1300 × 800 size; only its position changes.
        owner.MoveWindow(100 + c.dx, 100 + c.dy, 1300, 800);
        const RECT r = Rect(child);
        EXPECT_EQ(r.left, c.childAt.left) << c.dx << "," << c.dy;
        EXPECT_EQ(r.top, c.childAt.top) << c.dx << "," << c.dy;
        EXPECT_EQ(RectWidth(r), 238);
        // A dialog owned but not a child stays where it is, as owned pop-ups do.
        EXPECT_EQ(Rect(dialog).left, 500);
    }
}

TEST_F(OwnedWindows, AChildTheUserMovedKeepsItsNewOffset)
{
    // As if the user dragged the panel to (900,300), an offset of (800,200) from the owner; after
    // the owner moves to x 200 the panel is at 200 + 800 = 1000, top 100 + 200 = 300.
    child.OnNativeBoundsChanged({900, 300, 1138, 570});
    owner.MoveWindow(200, 100, 1300, 800);
    EXPECT_EQ(Rect(child).left, 1000);
    EXPECT_EQ(Rect(child).top, 300);
}

TEST_F(OwnedWindows, DestroyingTheOwnerTakesThemOffTheScreen)
{
    owner.DestroyWindow();
    EXPECT_FALSE(child.IsWindow());
    EXPECT_FALSE(dialog.IsWindow());
}

TEST_F(OwnedWindows, AMessageBoxStandsOverTheActiveWindowAndHidesWithIt)
{
    dialog.ShowWindow(SW_HIDE);
    child.ShowWindow(SW_HIDE);
    owner.SetForegroundWindow();
    bool hiddenWithOwner = false;
    bool backWithOwner = false;
    // The callback runs while the box is open, so the owner can be hidden and shown under it;
    // BoxHidden reports whether the box went with the owner.
    platform->WhileNextBoxShows([&] {
        owner.ShowWindow(SW_HIDE);
        hiddenWithOwner = platform->BoxHidden();
        owner.ShowWindow(SW_SHOW);
        backWithOwner = !platform->BoxHidden();
    });
    // The owner was made foreground above, so it is the window the box must record as its owner.
    ShowMessageBox("确定要退出吗？", "退出提示", MB_OKCANCEL);
    ASSERT_EQ(platform->ShownBoxes().size(), 1u);
    EXPECT_EQ(platform->ShownBoxes()[0].owner, owner.GetSafeHwnd());
    EXPECT_TRUE(hiddenWithOwner);
    EXPECT_TRUE(backWithOwner);
}

TEST_F(OwnedWindows, AToolTipShowsBelowThePointerWithoutTakingTheFocusAndLeavesWithItsOwner)
{
    // The given point places the tip: its left edge lands on x 300 and its top below y 200.
    owner.ShowToolTip("F10", {300, 200});
    const CToolTipWnd* tip = owner.ToolTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(Viewable(*tip));
    EXPECT_EQ(Rect(*tip).left, 300);
    EXPECT_GT(Rect(*tip).top, 200) << "clear of the pointer";
    EXPECT_NE(platform->ActiveWindow(), tip->GetSafeHwnd()) << "never the window the user works in";
    const int shortWidth = RectWidth(Rect(*tip));
    owner.ShowToolTip("Ctrl + Shift + F10", {310, 210});
    EXPECT_EQ(owner.ToolTip(), tip) << "one tool tip per window";
    EXPECT_EQ(tip->Text(), "Ctrl + Shift + F10");
    EXPECT_GT(RectWidth(Rect(*tip)), shortWidth) << "sized to its text";
    EXPECT_EQ(Rect(*tip).left, 310);

    struct Way {
        const char* what;
        void (*away)(CFakePlatform&, CWnd&);
        void (*back)(CFakePlatform&, CWnd&);
    };
    // Three ways of taking the owner away and bringing it back, each tried in turn on the same
    // tool tip.
    const Way ways[] = {
        {"hidden", [](CFakePlatform&, CWnd& w) { w.ShowWindow(SW_HIDE); },
         [](CFakePlatform&, CWnd& w) { w.ShowWindow(SW_SHOW); }},
        {"minimised by the program", [](CFakePlatform&, CWnd& w) { w.ShowWindow(SW_MINIMIZE); },
         [](CFakePlatform&, CWnd& w) { w.ShowWindow(SW_RESTORE); }},
        {"minimised by the user", [](CFakePlatform& p, CWnd& w) { p.MinimiseByUser(w, true); },
         [](CFakePlatform& p, CWnd& w) { p.MinimiseByUser(w, false); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Shown again at the start of each round because the round before left it hidden.
        owner.ShowToolTip("F10", {300, 200});
        ASSERT_TRUE(Viewable(*tip));
        way.away(*platform, owner);
        EXPECT_FALSE(Viewable(*tip));
        way.back(*platform, owner);
        EXPECT_TRUE(Viewable(dialog)) << "owned windows come back";
        EXPECT_FALSE(Viewable(*tip)) << "the tool tip does not: the pointer has moved on";
    }
    owner.ShowToolTip("F10", {300, 200});
    owner.DestroyWindow();
    // The test reads through tip after the owner is destroyed, relying on the tool tip object
    // outliving its native window.
    EXPECT_FALSE(tip->IsWindow());
}

}  // namespace
}  // namespace velmoor
