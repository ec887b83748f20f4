/*
 * Exercises the launcher's boss-key dialog on the fake platform: the key its field shows, the keys
 * it accepts, how OK, Enter, Escape and the close box end it, how it handles a key another program
 * holds, and where it sits and how it paints. Each test opens a launcher through the fixture,
 * scripts steps with ScriptModal and then opens the dialog, so the steps run while it is modal.
 * Afterwards the test checks the launcher's HotKey, HotKeyName, registrations and saved settings.
 * A new key reaches the launcher and its registration only on confirmation, and reaches the
 * settings file only when the launcher really closes.
 */
#include <functional>
#include <string>

#include "DialogPixels.h"
#include "LauncherFixture.h"
#include "common/ToolTipOnScreen.h"
#include "app/AppMessages.h"
#include "ui/game/CVavedGame.h"
#include "ui/launcher/CBosskey.h"
#include "ui/launcher/LauncherIds.h"

namespace velmoor::test {
namespace {

// Stored hot key layout: the HOTKEYF modifier flags in the high word and the key code in the low
// word, here (2 | 1) * 65536 + 66 = 196674; the stored "hotkey=196673" case below is the same
// layout with 'A'.
constexpr DWORD kCtrlShiftB = (HOTKEYF_CONTROL | HOTKEYF_SHIFT) * 65536 + 'B';

// The boss-key dialog over a headless launcher, opened through the one entry point the game
// window's button uses.
class BossKeyDialog : public LauncherFixture {
protected:
    // Runs the dialog over `owner` with `steps` while it is up; returns whether it was still
    // open after them (the test's end then takes it down).
    bool RunDialog(const std::function<void(CBosskey&)>& steps, CWnd* owner = nullptr)
    {
        // -1 is what Run reports when the steps leave the dialog up, so true means no step ended
        // it.
        return Run(steps, owner) == -1;
    }
    // The same, returning the dialog's result (-1: still open after the steps).
    int Run(const std::function<void(CBosskey&)>& steps, CWnd* owner = nullptr)
    {
        // The script is set before RunBossKeyDialog opens the dialog, so the steps run once it is
        // up; the reference dynamic_cast throws if the modal window is not a CBosskey.
        platform->ScriptModal([&](CWnd& wnd) { steps(dynamic_cast<CBosskey&>(wnd)); });
        return RunBossKeyDialog(owner);
    }

    // Modifiers are held for this one key and released after, so each call starts with none held;
    // Alt also goes to KeyDown as its own flag, which Alt+F4 needs.
    void Type(CBosskey& d, UINT vk, UINT held = 0)
    {
        platform->HoldModifiers(held);
        platform->KeyDown(d, vk, (held & MOD_ALT) != 0);
        platform->HoldModifiers(0);
    }
    // Only a button release, five pixels inside OkRect, with no mouse move before it, so OK must
    // act on the release alone.
    void PressOk(CBosskey& d) { platform->LButtonUp(d, d.OkRect().left + 5, d.OkRect().top + 5); }
    std::string FieldName(const CBosskey& d) const { return d.HotKeyField().DisplayText(); }
};

TEST_F(BossKeyDialog, TheFieldShowsTheCurrentKey)
{
    struct Case {
        std::string stored;
        const char* shown;
    };
    // An absent hotkey line gives the F10 default; 196673 is (HOTKEYF_CONTROL | HOTKEYF_SHIFT) *
    // 65536 + 'A'; -1 gives the no-key name.
    const Case cases[] = {{"", "F10"}, {"hotkey=196673", "Ctrl + Shift + A"}, {"hotkey=-1", "无"}};
    for (const Case& c : cases) {
        // Written before Open because the launcher reads its key from the file at start.
        WriteSettings("[tavu]\nstart=1\n" + c.stored + "\n");
        Open();
        std::string shown;
        RunDialog([&](CBosskey& d) { shown = FieldName(d); });
        EXPECT_EQ(shown, c.shown) << c.stored;
        // Each case ends its launcher and clears the pointer, so the next Open reads the new file
        // and TearDown does not delete it twice.
        delete launcher;
        launcher = nullptr;
    }
}

TEST_F(BossKeyDialog, TheFieldTakesOnlyKeysThatCanServeAsAGlobalKey)
{
    Open();
    EXPECT_TRUE(RunDialog([&](CBosskey& d) {
        struct Step {
            UINT vk, held;
            const char* shown;
        };
        // The steps go in order into one field, and a refused key keeps what the field showed
        // before, so the expectation carries forward: bare J after Ctrl+Alt+K keeps Ctrl+Alt+K,
        // while bare F5 (VK_F1 + 4) is taken.
        const Step steps[] = {
            {'K', 0, "F10"},                     // refused: the field keeps its key
            {'K', MOD_SHIFT, "F10"},
            {'5', 0, "F10"},
            {'1', MOD_SHIFT, "F10"},
            {VK_SPACE, 0, "F10"},
            {0xBC, 0, "F10"},                    // ","
            {VK_TAB, 0, "F10"},                  // Tab keeps the focus on the only field
            {VK_TAB, MOD_SHIFT, "F10"},
            {'K', MOD_CONTROL | MOD_ALT, "Ctrl + Alt + K"},
            {'J', 0, "Ctrl + Alt + K"},
            {VK_F1 + 4, 0, "F5"},
            {'B', MOD_CONTROL | MOD_SHIFT, "Ctrl + Shift + B"},
            {VK_BACK, 0, "无"},                  // Backspace alone still empties it
        };
        for (const Step& s : steps) {
            Type(d, s.vk, s.held);
            EXPECT_EQ(FieldName(d), s.shown) << s.vk << "/" << s.held;
        }
    })) << "no key in the field ends the dialog";
    // 121 is VK_F10: nothing typed reaches the launcher while the dialog stays unconfirmed, and
    // F10 stays registered with no modifiers.
    EXPECT_EQ(launcher->HotKey, 121u);
    EXPECT_TRUE(platform->IsHotKeyRegistered(0, VK_F10));
}

TEST_F(BossKeyDialog, EnterIsOkAndEscapeCancels)
{
    struct Case {
        const char* name;
        UINT vk;
        int result;
        DWORD hotKey;
        const char* hotKeyName;
    };
    // (HOTKEYF_CONTROL | HOTKEYF_ALT) * 65536 + 'K' = 6 * 65536 + 75 = 393291.
    constexpr DWORD kCtrlAltK = (HOTKEYF_CONTROL | HOTKEYF_ALT) * 65536 + 'K';
    const Case cases[] = {
        {"Escape", VK_ESCAPE, IDCANCEL, 121, "F10"},
        {"Enter", VK_RETURN, IDOK, kCtrlAltK, "Ctrl + Alt + K"},
    };
    // One launcher serves both cases, so Escape runs first on the default F10 and Enter then moves
    // the key from it.
    Open();
    for (const Case& c : cases) {
        EXPECT_EQ(Run([&](CBosskey& d) {
            Type(d, 'K', MOD_CONTROL | MOD_ALT);
            Type(d, c.vk);
        }), c.result) << c.name;
        EXPECT_EQ(launcher->HotKey, c.hotKey) << c.name;
        EXPECT_EQ(launcher->HotKeyName, c.hotKeyName) << c.name;
        // The low word of the stored value is the key and HotKeyModifiers gives its registration
        // modifiers; the count shows the old key was released, not kept beside the new one.
        EXPECT_TRUE(platform->IsHotKeyRegistered(HotKeyModifiers(c.hotKey), c.hotKey & 0xFFFF)) << c.name;
        EXPECT_EQ(platform->RegisteredHotKeyCount(), 1u) << c.name;
    }
}

TEST_F(BossKeyDialog, OkMovesTheBossKeyAndTheCloseSavesIt)
{
    Open();
    // False: OK ends the dialog within the steps.
    EXPECT_FALSE(RunDialog([&](CBosskey& d) {
        Type(d, 'B', MOD_CONTROL | MOD_SHIFT);
        PressOk(d);  // released on OK without hovering it first
    }));
    EXPECT_EQ(launcher->HotKey, kCtrlShiftB);
    EXPECT_EQ(launcher->HotKeyName, "Ctrl + Shift + B");
    // The move takes effect at once: F10 is unregistered and only Ctrl+Shift+B remains.
    EXPECT_FALSE(platform->IsHotKeyRegistered(0, VK_F10));
    EXPECT_EQ(platform->RegisteredHotKeyCount(), 1u);
    platform->PressHotKey(0, VK_F10);
    EXPECT_TRUE(launcher->IsWindowVisible()) << "the old key does nothing";
    platform->PressHotKey(MOD_CONTROL | MOD_SHIFT, 'B');
    EXPECT_FALSE(launcher->IsWindowVisible()) << "the new key hides the launcher";
    EXPECT_NE(Setting("hotkey"), std::to_string(kCtrlShiftB)) << "saved only at the real close";
    // With ExitRequested set, WM_CLOSE ends the launcher, which then writes the key and its name
    // and releases the registration.
    launcher->ExitRequested = 1;
    launcher->SendMsg(WM_CLOSE);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Setting("hotkey"), std::to_string(kCtrlShiftB));
    EXPECT_EQ(Setting("hotName"), "Ctrl + Shift + B");
    EXPECT_EQ(platform->RegisteredHotKeyCount(), 0u);
}

TEST_F(BossKeyDialog, OkWithTheSameKeyTouchesNothing)
{
    Open();
    // Typing the key the field already shows and confirming closes the dialog but leaves the
    // launcher's key, name and registration as they were.
    EXPECT_FALSE(RunDialog([&](CBosskey& d) {
        Type(d, VK_F10);
        PressOk(d);
    }));
    EXPECT_EQ(launcher->HotKey, 121u);
    EXPECT_EQ(launcher->HotKeyName, "F10");
    EXPECT_TRUE(platform->IsHotKeyRegistered(0, VK_F10));
}

TEST_F(BossKeyDialog, AKeyHeldByAnotherProgramIsReportedAndTheOldKeyStays)
{
    Open();
    // Registering Ctrl+Shift+B now fails, as when another program holds it.
    platform->MarkHotKeyTaken(MOD_CONTROL | MOD_SHIFT, 'B');
    for (const bool enter : {false, true}) {
        const char* confirm = enter ? "Enter" : "OK";
        // ShownBoxes keeps growing across both rounds, so each round counts only the box its own
        // confirmation raised.
        const std::size_t shownBefore = platform->ShownBoxes().size();
        EXPECT_TRUE(RunDialog([&](CBosskey& d) {
            Type(d, 'B', MOD_CONTROL | MOD_SHIFT);
            if (enter)
                Type(d, VK_RETURN);
            else
                PressOk(d);
            // A fatal assertion here leaves only the lambda; the dialog stays open and the outer
            // checks still run.
            ASSERT_EQ(platform->ShownBoxes().size(), shownBefore + 1);
            EXPECT_EQ(platform->ShownBoxes().back().text, kHotKeyFailed);
            EXPECT_EQ(platform->ShownBoxes().back().type, MB_OK);
        })) << confirm << ": the dialog stays open for another choice";
        EXPECT_EQ(launcher->HotKey, 121u) << confirm;
        EXPECT_EQ(launcher->HotKeyName, "F10") << confirm;
    }
    // F10 hides the launcher, so its registration survived both failed attempts.
    platform->PressHotKey(0, VK_F10);
    EXPECT_FALSE(launcher->IsWindowVisible()) << "the old key still works";
}

TEST_F(BossKeyDialog, AnEmptyFieldMeansNoBossKey)
{
    Open();
    EXPECT_FALSE(RunDialog([&](CBosskey& d) {
        // Delete empties the field as Backspace does in the accepted-keys test.
        Type(d, VK_DELETE);
        PressOk(d);
    }));
    EXPECT_EQ(launcher->HotKey, 0xFFFFFFFFu);
    EXPECT_EQ(launcher->HotKeyName, "无");
    EXPECT_EQ(platform->RegisteredHotKeyCount(), 0u);
    launcher->ExitRequested = 1;
    launcher->SendMsg(WM_CLOSE);
    // 0xFFFFFFFF written as a signed 32-bit value is -1, the same "hotkey=-1" the first test reads
    // back as no key.
    EXPECT_EQ(Setting("hotkey"), "-1");
}

TEST_F(BossKeyDialog, CloseBoxActsOnlyWhenHoveredAndNeverChangesTheKey)
{
    struct Case {
        const char* name;
        std::function<void(CFakePlatform&, CBosskey&)> close;
    };
    const Case cases[] = {
        {"close box", [](CFakePlatform& p, CBosskey& d) {
             // The move puts the close box under the mouse first, so the release that follows
             // acts.
             p.MouseMove(d, d.CloseRect().left + 5, 5);
             p.LButtonUp(d, d.CloseRect().left + 5, 5);
         }},
        {"close request", [](CFakePlatform& p, CBosskey& d) { p.RequestClose(d); }},
        {"Alt+F4", [](CFakePlatform& p, CBosskey& d) { p.KeyDown(d, VK_F4, true); }},
        {"Escape", [](CFakePlatform& p, CBosskey& d) { p.KeyDown(d, VK_ESCAPE); }},
    };
    Open();
    for (const Case& c : cases) {
        EXPECT_FALSE(RunDialog([&](CBosskey& d) {
            Type(d, 'B', MOD_CONTROL);
            // A bare release on the close box, sent straight to the dialog with no move before it,
            // must not close it; the case's own way then does.
            d.SendMsg(WM_LBUTTONUP, 0, MakeLParam(d.CloseRect().left + 5, 5));
            c.close(*platform, d);
        })) << c.name;
        // The typed Ctrl+B is dropped however the dialog ends, and no message box is shown.
        EXPECT_EQ(launcher->HotKey, 121u) << c.name;
        EXPECT_TRUE(platform->IsHotKeyRegistered(0, VK_F10)) << c.name;
        EXPECT_TRUE(platform->ShownBoxes().empty()) << c.name;
    }
    // Ending the dialog never ends the launcher.
    EXPECT_FALSE(Closed());
}

TEST_F(BossKeyDialog, HoverDragAndPlaceOverTheGameWindow)
{
    Open();
    CWnd game;  // stands in for the game window whose button opens the dialog
    // The owner is 1000 by 700 at (100, 50), which fixes the dialog's centred place below.
    ASSERT_TRUE(game.CreateEx(0, "game", WS_POPUP, {100, 50, 1100, 750}, kNoWindow, 0));
    game.ShowWindow(SW_SHOW);
    RunDialog(
        [&](CBosskey& d) {
            EXPECT_EQ(d.GetOwner(), game.GetSafeHwnd());
            RECT r{};
            d.GetWindowRect(r);
            EXPECT_EQ(RectWidth(r), CBosskey::kWidth);
            EXPECT_EQ(RectHeight(r), CBosskey::kHeight);
            // Centred on the owner: left = 100 + (1000 - kWidth) / 2, top = 50 + (700 - kHeight) /
            // 2.
            EXPECT_EQ(r.left, 100 + (1000 - CBosskey::kWidth) / 2);
            EXPECT_EQ(r.top, 50 + (700 - CBosskey::kHeight) / 2);
            platform->MouseMove(d, d.CloseRect().left + 2, 2);
            EXPECT_EQ(d.CloseHover(), 1);
            // Moving from the close box onto OK moves the light, clearing the close box's.
            platform->MouseMove(d, d.OkRect().left + 2, d.OkRect().top + 2);
            EXPECT_EQ(d.OkHover(), 1);
            EXPECT_EQ(d.CloseHover(), 0);
            platform->MouseMove(d, 20, 140);
            EXPECT_EQ(d.OkHover() + d.CloseHover(), 0);
            CFakeWindow& native = *CFakePlatform::NativeOf(d);
            // A press on bare background starts one window drag; the presses on the field and on
            // OK below must not start another, so the count stays 1.
            platform->LButtonDown(d, 20, 20);
            EXPECT_EQ(native.MoveDrags(), 1);
            platform->LButtonDown(d, 150, 80);  // the field
            platform->LButtonDown(d, d.OkRect().left + 2, d.OkRect().top + 2);
            EXPECT_EQ(native.MoveDrags(), 1);
        },
        &game);
}

TEST_F(BossKeyDialog, ALauncherThatEndsWhileTheDialogIsUpIsLeftAlone)
{
    Open();
    EXPECT_TRUE(RunDialog([&](CBosskey& d) {
        Type(d, 'B', MOD_CONTROL | MOD_SHIFT);
        launcher->ExitRequested = 1;
        launcher->SendMsg(WM_CLOSE);
        ASSERT_TRUE(Closed());
        // The dialog goes with its owner; a release that still arrives reaches no window and
        // registers nothing for a launcher that is gone.
        EXPECT_FALSE(d.IsWindow());
        d.SendMsg(WM_LBUTTONUP, 0, MakeLParam(d.OkRect().left + 5, d.OkRect().top + 5));
    })) << "ended without an answer";
    // The launcher deleted itself at its close, so the pointer is cleared before TearDown looks at
    // it.
    launcher = nullptr;
    // The typed key was never registered, and the launcher's F10 went with it at the close.
    EXPECT_EQ(platform->RegisteredHotKeyCount(), 0u);
}

// The dialog with a chosen font family, for the fallback layout.
class FontChoiceBosskey : public CBosskey {
public:
    // CBosskey gets nullptr here; DoModal below is given the launcher's window.
    explicit FontChoiceBosskey(bool preferred) : CBosskey(nullptr), m_preferred(preferred) {}

protected:
    // Lets the test pick either font layout whatever fonts are installed.
    bool PreferredFamilyInstalled() const override { return m_preferred; }

private:
    bool m_preferred;
};

TEST_F(BossKeyDialog, DrawsBackgroundButtonsPromptAndField)
{
    Open();
    for (const bool preferred : {true, false}) {
        Picture normal(CBosskey::kWidth, CBosskey::kHeight);
        Picture hovered(CBosskey::kWidth, CBosskey::kHeight);
        FontChoiceBosskey dialog(preferred);
        RECT field{};
        // Set before DoModal; the steps capture the field's rect and two paintings, then end the
        // dialog with IDCANCEL so DoModal returns.
        platform->ScriptModal([&](CWnd& wnd) {
            auto& d = static_cast<CBosskey&>(wnd);
            field = d.HotKeyField().Rect();
            normal.PaintOf(d);
            // Lighting OK first means the next move must take the light from OK to the close box.
            platform->MouseMove(d, d.OkRect().left + 30, d.OkRect().top + 10);
            platform->MouseMove(d, d.CloseRect().left + 4, 4);  // moves the light to the close box
            Picture closeLit(CBosskey::kWidth, CBosskey::kHeight);
            closeLit.PaintOf(d);
            // The lit close box shows image 127 from 11 rows lower, so its pixel at (4, 4) equals
            // the image's at (4, 15).
            EXPECT_EQ(closeLit.At(d.CloseRect().left + 4, 4), ImagePixel(127, 4, 11 + 4));
            platform->MouseMove(d, d.OkRect().left + 30, d.OkRect().top + 10);
            hovered.PaintOf(d);
            d.EndDialog(IDCANCEL);
        });
        dialog.DoModal(launcher->GetSafeHwnd());
        // Image 130 is drawn unscaled from the window's corner, so a background pixel matches the
        // image at the same coordinates.
        EXPECT_EQ(normal.At(20, 140), ImagePixel(130, 20, 140)) << "background";
        // The OK button: 60 by 21 pixels from (239, 73).
        const RECT ok{239, 73, 299, 94};
        const auto background = [](cairo_t* cr) {
            CSkinImage image;
            LoadPngImage(130, image);
            DrawImage(cr, image, {0, 0, CBosskey::kWidth, CBosskey::kHeight});
        };
        // Image 129 holds two stacked frames: frame 0 for the normal OK button, frame 1 for the
        // lit one, each over the background.
        EXPECT_EQ(StackedFrameMismatches(normal, ok, 129, 0, 2, background), 0) << "OK, normal";
        EXPECT_EQ(StackedFrameMismatches(hovered, ok, 129, 1, 2, background), 0) << "OK, hovered";
        EXPECT_EQ(normal.At(344 + 4, 4), ImagePixel(127, 4, 4)) << "close, normal";
        EXPECT_EQ(hovered.At(344 + 4, 4), ImagePixel(127, 4, 4)) << "close, after the light moved on";
        // The field starts at x 134, where the checked prompt area ends, and shares the OK
        // button's bottom edge, 94.
        EXPECT_EQ(field.left, 134);
        EXPECT_EQ(field.bottom, 94);
        EXPECT_EQ(normal.At(field.right - 3, field.top + 2), 0xFFFFFFFFu) << "the field is white";
        // Counts non-white pixels along the field's middle row; more than three means a name was
        // drawn there.
        int ink = 0;
        for (int x = field.left; x < field.right; ++x)
            ink += normal.At(x, (field.top + field.bottom) / 2) != 0xFFFFFFFFu ? 1 : 0;
        EXPECT_GT(ink, 3) << "the field shows the key's name";

        // The prompt: the background with the whole text on one line at its place (one pixel
        // lower with the fallback), and clear of the field's slot, which starts at x 131.
        const auto font = CreateSkinFont(12, FontStyle::Regular, preferred);
        const int top = preferred ? 73 : 74;
        const RECT promptArea{40, 66, 134, 100};
        Picture expected(CBosskey::kWidth, CBosskey::kHeight);
        // The expected picture is the painted one with the prompt area redrawn as bare background
        // plus the prompt in white at (44, top); zero mismatches means nothing else was drawn
        // there.
        expected.CopyAndDraw(normal, [&](cairo_t* cr) {
            CSkinImage background;
            LoadPngImage(130, background);
            DrawImagePart(cr, background, promptArea, promptArea);
            DrawString(cr, "请输入老板键:", *font, {44, top}, 0xFFFFFFFF);
        });
        const char* family = preferred ? "preferred" : "fallback";
        EXPECT_EQ(normal.Mismatches(expected, promptArea), 0) << family;
        // Columns 128 to 133 must be plain background, so the prompt's ink stays left of x 128.
        const RECT beforeSlot{128, 66, 134, 100};
        Picture bare(CBosskey::kWidth, CBosskey::kHeight);
        bare.CopyAndDraw(normal, [&](cairo_t* cr) {
            CSkinImage background;
            LoadPngImage(130, background);
            DrawImagePart(cr, background, beforeSlot, beforeSlot);
        });
        EXPECT_EQ(normal.Mismatches(bare, beforeSlot), 0) << family << ": the prompt runs into the slot";
    }
}

TEST_F(BossKeyDialog, TheGameWindowsButtonOpensItOverTheGame)
{
    Open();
    launcher->GameUrl = "http://127.0.0.1:9/game/play/";
    launcher->ServerName = "Server A";
    // WM_GAME_OPEN makes the game window, whose layout holds the boss-key button.
    launcher->SendMsg(WM_GAME_OPEN);
    ASSERT_NE(launcher->GameWindow, nullptr);
    CVavedGame& game = *launcher->GameWindow;
    const RECT& button = game.Layout().rects[kBossKey];
    // The button's centre, rounded down by integer division.
    const POINT at{(button.left + button.right) / 2, (button.top + button.bottom) / 2};

    // Start values that fail the checks below unless the script ran: no owner, and a tool tip
    // taken as showing.
    HWND owner = kNoWindow;
    bool toolTipOverDialog = true;
    platform->ScriptModal([&](CWnd& wnd) {
        auto& dialog = dynamic_cast<CBosskey&>(wnd);
        owner = dialog.GetOwner();
        // Read as the dialog starts, to see whether the tip was already removed.
        toolTipOverDialog = ToolTipOnScreen(game);
        Type(dialog, 'B', MOD_CONTROL | MOD_SHIFT);
        PressOk(dialog);
    });
    // Hovering shows the button's tool tip naming the key before the click.
    platform->MouseMove(game, at.x, at.y);
    ASSERT_TRUE(ToolTipOnScreen(game)) << "the button names the key";
    // Down then up on the button opens the dialog, and the script above runs inside it.
    platform->LButtonDown(game, at.x, at.y);
    platform->LButtonUp(game, at.x, at.y);

    EXPECT_EQ(owner, game.GetSafeHwnd());
    EXPECT_FALSE(toolTipOverDialog) << "the tool tip goes before the dialog opens";
    EXPECT_EQ(launcher->HotKeyName, "Ctrl + Shift + B");
    // Leaving the button and coming back makes the tip show afresh, now with the new name.
    platform->MouseMove(game, at.x + 1, at.y);
    platform->MouseMove(game, 5, 300);
    platform->MouseMove(game, at.x, at.y);
    EXPECT_EQ(ToolTipText(game), "Ctrl + Shift + B") << "and names the new key next time";
}

}  // namespace
}  // namespace velmoor::test
