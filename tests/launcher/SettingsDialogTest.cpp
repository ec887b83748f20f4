/*
 * Tests the launcher's settings dialog (CMessage) on the headless fake platform: which close
 * option and auto-start box it shows, how clicks, hover and keys change them, what OK stores in
 * the launcher and in the login entry file, how a failed entry is reported, and how the dialog
 * paints. Each test opens the launcher with the fixture's Open(), queues a script with ScriptModal
 * that runs while the modal dialog is up, and then opens the dialog either through the tray
 * command or directly with DoModal. The script's input decides how the dialog ends and what is
 * stored. XDG_CONFIG_HOME is pointed into the test's folder, so the login entry lands under
 * folder/config/autostart.
 */
#include <filesystem>
#include <functional>
#include <string>

#include "DialogPixels.h"
#include "LauncherFixture.h"
#include "common/FileText.h"
#include "common/ScopedEnv.h"
#include "ui/launcher/CMessage.h"
#include "ui/launcher/LauncherIds.h"

namespace velmoor::test {
namespace {

// Integer midpoint of the rectangle, truncated: {0, 0, 11, 5} gives {5, 2}.
POINT Centre(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Press and release at the same centre point, the shape of a full click; tests that send only
// LButtonUp show that the dialog acts on the release.
void Click(CFakePlatform& platform, CWnd& d, const RECT& r)
{
    const POINT p = Centre(r);
    platform.LButtonDown(d, p.x, p.y);
    platform.LButtonUp(d, p.x, p.y);
}

// A single move to the centre, which is enough to light the button under it.
void Hover(CFakePlatform& platform, CWnd& d, const RECT& r)
{
    const POINT p = Centre(r);
    platform.MouseMove(d, p.x, p.y);
}

// Used to build the expected title band independently of the dialog's own painting.
CSkinImage LoadedImage(int id)
{
    CSkinImage image;
    LoadPngImage(id, image);
    return image;
}

// The settings dialog as the tray's "设置" runs it over a headless launcher. The login entry goes
// to a config folder of the test's own.
class SettingsDialog : public LauncherFixture {
protected:
    // The ScopedEnv keeps login entry reads and writes inside the test's folder and restores the
    // earlier value when it is reset.
    void SetUp() override
    {
        LauncherFixture::SetUp();
        config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (folder / "config").string());
    }
    // The base tear-down runs while the variable still points at the test's config, and only then
    // is the environment restored.
    void TearDown() override
    {
        LauncherFixture::TearDown();
        config.reset();
    }

    // The file's presence alone decides whether the dialog shows the auto-start box ticked, as the
    // first test's cases show.
    std::filesystem::path EntryPath() const { return folder / "config/autostart/Velmoor.desktop"; }
    // The parent folders are made first because an ofstream does not create them.
    void WriteEntry() const
    {
        std::filesystem::create_directories(EntryPath().parent_path());
        std::ofstream(EntryPath()) << "[Desktop Entry]\nType=Application\nExec=/x -hh\n";
    }

    // Opens the dialog from the tray's command and runs `steps` while it is up.
    void RunFromTray(const std::function<void(CMessage&)>& steps)
    {
        // The script must be queued before the command is sent, because SendMsg runs the dialog's
        // modal loop and returns only after it ends.
        platform->ScriptModal([&](CWnd& wnd) { steps(dynamic_cast<CMessage&>(wnd)); });
        launcher->SendMsg(WM_COMMAND, ID_TRAY_SETTINGS, 0);
    }

    // Runs the dialog over the launcher with `steps` while it is up and returns its result: -1
    // when it was still open after them (the test's end then takes it down).
    int RunDialog(const std::function<void(CMessage&)>& steps)
    {
        // The dynamic_cast to a reference throws std::bad_cast if the scripted window is not a
        // CMessage.
        platform->ScriptModal([&](CWnd& wnd) { steps(dynamic_cast<CMessage&>(wnd)); });
        CMessage dialog;
        return dialog.DoModal(launcher->GetSafeHwnd());
    }

    // Shorthands that bind the fixture's platform for the free helpers.
    void Click(CWnd& d, const RECT& r) { velmoor::test::Click(*platform, d, r); }
    void Hover(CWnd& d, const RECT& r) { velmoor::test::Hover(*platform, d, r); }

    // Held by pointer so it is made in SetUp and dropped at a chosen point in TearDown.
    std::unique_ptr<ScopedEnv> config;
};

// A stored CloseType of 0 or 1 shows the tray option and 2 shows exit; the auto-start box follows
// only the entry file, so a stored AutoStart of 1 with no entry shows it clear, and an entry with
// AutoStart 0 shows it ticked.
TEST_F(SettingsDialog, ShowsTheCloseChoiceAndTicksAutoStartOnlyWhileTheLoginEntryIsThere)
{
    struct Case {
        const char* name;
        int closeType, autoStart;
        bool entry;
        int exit, tray, autoBox;
    };
    const Case cases[] = {
        {"first use", 0, 0, false, 0, 1, 0},
        {"first use, a stored auto-start without an entry", 0, 1, false, 0, 1, 0},
        {"first use, an entry from before", 0, 0, true, 0, 1, 1},
        {"hide to tray, no auto-start", 1, 0, false, 0, 1, 0},
        {"exit, auto-start", 2, 1, true, 1, 0, 1},
        {"exit, no auto-start", 2, 0, false, 1, 0, 0},
        {"entry removed elsewhere", 1, 1, false, 0, 1, 0},
        {"entry made elsewhere", 2, 0, true, 1, 0, 1},
    };
    // One launcher serves every case; each case first sets both stored values and the entry file
    // itself, so no case depends on the one before.
    Open();
    for (const Case& c : cases) {
        launcher->CloseType = c.closeType;
        launcher->AutoStart = c.autoStart;
        std::filesystem::remove(EntryPath());
        if (c.entry)
            WriteEntry();
        // Stays null if the script never ran, which means no dialog was shown; the ASSERT then
        // ends the test.
        CMessage* seen = nullptr;
        int exit = -1, tray = -1, autoBox = -1;
        RunFromTray([&](CMessage& d) {
            seen = &d;
            exit = d.ExitSelected();
            tray = d.TraySelected();
            autoBox = d.AutoStartSet();
        });
        ASSERT_NE(seen, nullptr) << c.name;
        EXPECT_EQ(exit, c.exit) << c.name;
        EXPECT_EQ(tray, c.tray) << c.name;
        EXPECT_EQ(autoBox, c.autoBox) << c.name;
    }
}

TEST_F(SettingsDialog, OptionBoxesSwapAndTheAutoStartBoxToggles)
{
    Open();
    // The tray option starts selected, so the first click on the exit box moves the selection to
    // exit.
    launcher->CloseType = 1;
    EXPECT_EQ(RunDialog([&](CMessage& d) {
        Click(d, CMessage::kExitBox);
        EXPECT_EQ(d.ExitSelected(), 1);
        EXPECT_EQ(d.TraySelected(), 0);
        Click(d, CMessage::kExitBox);  // the selected option's box selects the other
        EXPECT_EQ(d.ExitSelected(), 0);
        EXPECT_EQ(d.TraySelected(), 1);
        Click(d, CMessage::kTrayBox);
        EXPECT_EQ(d.ExitSelected(), 1);
        EXPECT_EQ(d.TraySelected(), 0);
        Click(d, CMessage::kAutoStartBox);
        EXPECT_EQ(d.AutoStartSet(), 1);
        platform->LButtonUp(d, 80, 73);  // the label: only the boxes react
        EXPECT_EQ(d.ExitSelected(), 1);
        Click(d, CMessage::kAutoStartBox);
        EXPECT_EQ(d.AutoStartSet(), 0);
    }), -1);
    EXPECT_EQ(launcher->CloseType, 1) << "the dialog ended without OK";
}

TEST_F(SettingsDialog, OkStoresWithoutHoverAndTheLoginEntryFollows)
{
    Open();
    launcher->CloseType = 1;
    RunFromTray([&](CMessage& d) {
        Click(d, CMessage::kExitBox);
        Click(d, CMessage::kAutoStartBox);
        // OK is not hovered here, so the bare release below shows that OK acts without hover,
        // unlike Cancel and the close box.
        ASSERT_EQ(d.OkState(), 0);
        platform->LButtonUp(d, Centre(CMessage::kOkButton).x, Centre(CMessage::kOkButton).y);
    });
    EXPECT_EQ(launcher->CloseType, 2);
    EXPECT_EQ(launcher->AutoStart, 1);
    const std::string entry = ReadFileText(EntryPath());
    // The entry's command line holds the quoted program path followed by the -hh argument.
    EXPECT_NE(entry.find("/gamenest/vuvedaredod/vuvedaredod\" -hh\n"), std::string::npos) << entry;

    RunFromTray([&](CMessage& d) {
        EXPECT_EQ(d.AutoStartSet(), 1);
        Click(d, CMessage::kTrayBox);
        Click(d, CMessage::kAutoStartBox);
        platform->KeyDown(d, VK_RETURN);  // Enter is OK
    });
    EXPECT_EQ(launcher->CloseType, 1);
    EXPECT_EQ(launcher->AutoStart, 0);
    // Unticking the box and pressing OK removes the entry file.
    EXPECT_FALSE(std::filesystem::exists(EntryPath()));

    // The choice reaches the settings file at the real close, and the close follows it.
    launcher->SendMsg(WM_CLOSE);
    EXPECT_FALSE(Closed()) << "hidden to the tray";
    EXPECT_FALSE(launcher->IsWindowVisible());
    // With CloseType 1 the first close only hid the launcher; setting ExitRequested makes the next
    // close a real one, after which the stored settings can be read.
    launcher->ExitRequested = 1;
    launcher->SendMsg(WM_CLOSE);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Setting("CloseType"), "1");
    EXPECT_EQ(Setting("AutoStart"), "0");
}

// After OK the entry exists exactly when the box was shown ticked: a stored AutoStart of 1 with no
// entry shows the box clear, so OK at once leaves no entry and stores 0.
TEST_F(SettingsDialog, OkMakesTheLoginEntryWhatTheBoxShows)
{
    struct Case {
        const char* name;
        int closeType, storedAutoStart;
        bool entryBefore, clickBox, entryAfter;
    };
    const Case cases[] = {
        {"first use, OK at once", 0, 0, false, false, false},
        {"first use with a stored auto-start, OK at once", 0, 1, false, false, false},
        {"first use, ticked", 0, 0, false, true, true},
        {"entry there, kept", 1, 1, true, false, true},
        {"entry there, unticked", 2, 1, true, true, false},
    };
    Open();
    for (const Case& c : cases) {
        launcher->CloseType = c.closeType;
        launcher->AutoStart = c.storedAutoStart;
        std::filesystem::remove(EntryPath());
        if (c.entryBefore)
            WriteEntry();
        RunFromTray([&](CMessage& d) {
            if (c.clickBox)
                Click(d, CMessage::kAutoStartBox);
            Click(d, CMessage::kOkButton);
        });
        EXPECT_EQ(std::filesystem::exists(EntryPath()), c.entryAfter) << c.name;
        EXPECT_EQ(launcher->AutoStart, c.entryAfter ? 1 : 0) << c.name;
        // Even on first use, OK stores the shown option, so CloseType is no longer 0.
        EXPECT_NE(launcher->CloseType, 0) << c.name << ": the close choice is stored";
    }
    EXPECT_TRUE(platform->ShownBoxes().empty());
}

// Each route ends the dialog with IDCANCEL after the options were changed, and neither stored
// value nor the entry file may change.
TEST_F(SettingsDialog, EveryWayOfCancellingStoresNothing)
{
    struct Case {
        const char* name;
        std::function<void(CFakePlatform&, CMessage&)> cancel;
    };
    const Case cases[] = {
        {"Cancel button", [](CFakePlatform& p, CMessage& d) { test::Hover(p, d, CMessage::kCancelButton); test::Click(p, d, CMessage::kCancelButton); }},
        {"close box", [](CFakePlatform& p, CMessage& d) { test::Hover(p, d, CMessage::kCloseBox); test::Click(p, d, CMessage::kCloseBox); }},
        {"Escape", [](CFakePlatform& p, CMessage& d) { p.KeyDown(d, VK_ESCAPE); }},
        {"close request", [](CFakePlatform& p, CMessage& d) { p.RequestClose(d); }},
        {"Alt+F4", [](CFakePlatform& p, CMessage& d) { p.KeyDown(d, VK_F4, true); }},
    };
    Open();
    // Written once for all cases, since a cancelled dialog never removes it.
    WriteEntry();
    for (const Case& c : cases) {
        launcher->CloseType = 2;
        launcher->AutoStart = 1;
        const int result = RunDialog([&](CMessage& d) {
            Click(d, CMessage::kTrayBox);
            Click(d, CMessage::kAutoStartBox);
            c.cancel(*platform, d);
        });
        EXPECT_EQ(result, IDCANCEL) << c.name;
        EXPECT_EQ(launcher->CloseType, 2) << c.name;
        EXPECT_EQ(launcher->AutoStart, 1) << c.name;
        EXPECT_TRUE(std::filesystem::exists(EntryPath())) << c.name;
        EXPECT_TRUE(platform->ShownBoxes().empty()) << c.name << ": Alt+F4 is the dialog's, not the launcher's";
    }
    EXPECT_FALSE(Closed());
}

// Cancel and the close box do nothing unless hovered; a hovered button stays lit when another is
// entered, and all go dark once the mouse is over none.
TEST_F(SettingsDialog, CancelAndCloseActOnlyWhenHoveredAndHoverFollowsTheMouse)
{
    Open();
    EXPECT_EQ(RunDialog([&](CMessage& d) {
        Click(d, CMessage::kCancelButton);  // released without hover: nothing happens
        Click(d, CMessage::kCloseBox);
        Hover(d, CMessage::kCloseBox);
        EXPECT_EQ(d.CloseState(), 1);
        Hover(d, CMessage::kOkButton);  // entering another button leaves the first lit
        EXPECT_EQ(d.CloseState(), 1);
        EXPECT_EQ(d.OkState(), 1);
        Hover(d, CMessage::kCancelButton);
        EXPECT_EQ(d.CancelState(), 1);
        // A point in the body over no button clears all three hover states.
        platform->MouseMove(d, 100, 60);
        EXPECT_EQ(d.CloseState() + d.OkState() + d.CancelState(), 0);
    }), -1);
}

TEST_F(SettingsDialog, DraggedByTheTitleBandOnly)
{
    Open();
    RunDialog([&](CMessage& d) {
        CFakeWindow& native = *CFakePlatform::NativeOf(d);
        // A press in the title band starts one native move drag, counted by MoveDrags.
        platform->LButtonDown(d, 100, 15);
        EXPECT_EQ(native.MoveDrags(), 1);
        platform->LButtonDown(d, 319, 16);  // the close box
        platform->LButtonDown(d, 100, 60);  // the body
        EXPECT_EQ(native.MoveDrags(), 1);
        RECT r{};
        d.GetWindowRect(r);
        EXPECT_EQ(RectWidth(r), CMessage::kWidth);
        EXPECT_EQ(RectHeight(r), CMessage::kHeight);
        RECT owner{};
        launcher->GetWindowRect(owner);
        // Horizontal centring: an owner at left 100 and 500 wide with a 300-wide dialog gives 100
        // + 200 / 2 = 200.
        EXPECT_EQ(r.left, owner.left + (RectWidth(owner) - RectWidth(r)) / 2) << "centred over the launcher";
        EXPECT_EQ(d.GetOwner(), launcher->GetSafeHwnd());
    });
}

// Why the login entry cannot be written.
struct RegistrationFault {
    const char* name;
    void (*make)(const std::filesystem::path& folder);
};

// Lets googletest print an instance by its name rather than by the struct's raw bytes.
void PrintTo(const RegistrationFault& f, std::ostream* os) { *os << f.name; }

class UnregistrableChoice : public SettingsDialog, public ::testing::WithParamInterface<RegistrationFault> {};

// Pressing OK with the box ticked must show exactly one box with kAutoStartFailed and leave
// AutoStart at 0.
TEST_P(UnregistrableChoice, IsReportedAndNotKept)
{
    // Made before Open, so the fault is in place from the launcher's start.
    GetParam().make(folder);
    Open();
    launcher->CloseType = 1;
    RunFromTray([&](CMessage& d) {
        Click(d, CMessage::kAutoStartBox);
        platform->KeyDown(d, VK_RETURN);
    });
    ASSERT_EQ(platform->ShownBoxes().size(), 1u);
    EXPECT_EQ(platform->ShownBoxes()[0].text, kAutoStartFailed);
    EXPECT_EQ(launcher->AutoStart, 0);
    EXPECT_EQ(launcher->CloseType, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnregistrableChoice,
    ::testing::Values(
        RegistrationFault{"AutostartFolderTakenByAFile",
                          [](const std::filesystem::path& folder) {
                              // A regular file named autostart sits where the entry's folder must
                              // go, so that folder cannot be made.
                              std::filesystem::create_directories(folder / "config");
                              std::ofstream(folder / "config/autostart") << "a file where the folder belongs";
                          }},
        // A legacy-encoded (GBK) folder name, which no login entry can name.
        RegistrationFault{"InstallFolderNotUtf8",
                          [](const std::filesystem::path& folder) {
                              SetEnvironmentValue("XDG_DATA_HOME", (folder / "\xd3\xce\xcf\xb7").string());
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialog, ALauncherThatEndsWhileTheDialogIsUpIsLeftAlone)
{
    Open();
    RunFromTray([&](CMessage& d) {
        // The session ends: the launcher closes for good while the dialog is still up.
        launcher->ExitRequested = 1;
        launcher->SendMsg(WM_CLOSE);
        ASSERT_TRUE(Closed());
        // Input for a window whose owner is gone is dropped; an end with OK still comes back.
        d.EndDialog(IDOK);
    });
    EXPECT_FALSE(std::filesystem::exists(EntryPath())) << "nothing acts for a launcher that is gone";
    // The launcher has already closed for good, so the fixture is left with no launcher.
    launcher = nullptr;
}

// The dialog with a chosen font family, for the fallback layout.
class FontChoiceMessage : public CMessage {
public:
    explicit FontChoiceMessage(bool preferred) : m_preferred(preferred) {}

protected:
    bool PreferredFamilyInstalled() const override { return m_preferred; }

private:
    bool m_preferred;
};

class SettingsDialogPixels : public LauncherFixture {
protected:
    // Paints a dialog of the given family choice after `steps`.
    void Paint(Picture& picture, bool preferred, const std::function<void(CMessage&)>& steps = {})
    {
        // The captured picture is taken inside the script, then the dialog ends with IDCANCEL so
        // DoModal returns and nothing is stored.
        FontChoiceMessage dialog(preferred);
        platform->ScriptModal([&](CWnd& wnd) {
            auto& d = static_cast<CMessage&>(wnd);
            if (steps)
                steps(d);
            picture.PaintOf(d);
            d.EndDialog(IDCANCEL);
        });
        // Without a launcher the dialog runs with kNoWindow as its owner.
        dialog.DoModal(launcher ? launcher->GetSafeHwnd() : kNoWindow);
    }
};

// Each probe compares one painted pixel with a skin image pixel or a body colour; control probes
// are written as the control's origin plus an offset into it.
TEST_F(SettingsDialogPixels, FrameBodyBoxesButtonsAndSeparatorAreWhereTheyBelong)
{
    Open();
    launcher->CloseType = 1;
    Picture normal(CMessage::kWidth, CMessage::kHeight);
    Paint(normal, false);
    struct Probe {
        const char* name;
        int x, y;
        std::uint32_t expected;
    };
    const Probe probes[] = {
        {"title band, left piece", 100, 20, ImagePixel(141, 100, 20)},
        {"title band, right piece", 250, 20, ImagePixel(141, 250, 20)},
        {"left border, stretched", 1, 150, ImagePixel(141, 1, 40)},
        {"bottom border", 170, 199, ImagePixel(141, 2, 187)},
        {"body", 300, 60, 0xFFFAFAFA},
        {"separator", 170, 108, 0xFFE0E7EA},
        {"close box, normal", 315 + 4, 12 + 4, ImagePixel(139, 4, 4)},
        {"exit option clear", 42 + 3, 67, ImagePixel(138, 3, 0)},
        {"tray option set", 42 + 3, 87, ImagePixel(138, 12 + 3, 0)},
        {"auto-start box clear", 42 + 3, 137, ImagePixel(138, 3, 0)},
        {"Cancel, normal", 220 + 30, 165 + 10, ImagePixel(137, 30, 10)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(normal.At(p.x, p.y), p.expected) << p.name;
    const auto body = [](cairo_t* cr) { FillSolid(cr, CMessage::kOkButton, 0xFFFAFAFA); };
    EXPECT_EQ(StackedFrameMismatches(normal, CMessage::kOkButton, 140, 0, 2, body), 0)
        << "the resting OK shows its normal frame whole and no row of the hover frame";

    Picture changed(CMessage::kWidth, CMessage::kHeight);
    Paint(changed, false, [&](CMessage& d) {
        Click(*platform, d, CMessage::kExitBox);
        Click(*platform, d, CMessage::kAutoStartBox);
        // The moves pass the close box and OK and end over Cancel; hover stays lit on each, so all
        // three show their hovered frames.
        platform->MouseMove(d, 320, 17);
        platform->MouseMove(d, 175, 177);
        platform->MouseMove(d, 255, 177);
    });
    // The hovered and set states read the same images at other offsets: the close box 10 rows
    // lower, an option 12 columns right, Cancel 24 rows lower.
    const Probe hovered[] = {
        {"close box, hovered", 315 + 4, 12 + 4, ImagePixel(139, 4, 14)},
        {"exit option set", 42 + 3, 67, ImagePixel(138, 12 + 3, 0)},
        {"tray option clear", 42 + 3, 87, ImagePixel(138, 3, 0)},
        {"auto-start box set", 42 + 3, 137, ImagePixel(138, 12 + 3, 0)},
        {"Cancel, hovered", 220 + 30, 165 + 10, ImagePixel(137, 30, 24 + 10)},
    };
    for (const Probe& p : hovered)
        EXPECT_EQ(changed.At(p.x, p.y), p.expected) << p.name;
    EXPECT_EQ(StackedFrameMismatches(changed, CMessage::kOkButton, 140, 1, 2, body), 0) << "OK, hovered";
}

// The preferred family draws text at 12 pixels; the fallback draws at 13 and moves the three
// option labels down by f = 2 pixels.
TEST_F(SettingsDialogPixels, TextsUseTheFamilyTheSystemHasAndTheFallbackMovesTheOptionLabels)
{
    Open();
    for (const bool preferred : {true, false}) {
        Picture drawn(CMessage::kWidth, CMessage::kHeight);
        Paint(drawn, preferred);
        const auto text = CreateSkinFont(12, FontStyle::Regular, preferred);
        const auto title = CreateSkinFont(13, FontStyle::Regular, preferred);
        const int f = preferred ? 0 : 2;
        ASSERT_EQ(text->PixelSize(), preferred ? 12 : 13);
        struct Label {
            const char* text;
            int x, y;
        };
        const Label labels[] = {
            {"点击关闭按钮：", 40, 44}, {"直接退出", 60, 64 + f}, {"最小化到托盘", 60, 84 + f},
            {"启动设置：", 40, 115},    {"开机自动启动客户端", 60, 134 + f},
        };
        // Expected: the body as painted, the labels' places cleared and the labels drawn there.
        auto area = [](const Label& l) { return RECT{l.x, l.y - 2, l.x + 200, l.y + 22}; };
        Picture expected(CMessage::kWidth, CMessage::kHeight);
        // The expected picture is the drawn one with each label area refilled in the body colour
        // and the label drawn again, so any mismatch there means a wrong font or place.
        expected.CopyAndDraw(drawn, [&](cairo_t* cr) {
            for (const Label& l : labels)
                FillSolid(cr, area(l), 0xFFFAFAFA);
            for (const Label& l : labels)
                DrawLayoutString(cr, l.text, *text, {l.x, l.y, l.x + 200, l.y + 20}, 0xFF3A3F36);
        });
        for (const Label& l : labels)
            EXPECT_EQ(drawn.Mismatches(expected, area(l)), 0) << l.text << (preferred ? "" : " (fallback)");
        const POINT titleAt{30, 5};
        Picture expectedTitle(CMessage::kWidth, CMessage::kHeight);
        expectedTitle.CopyAndDraw(drawn, [&](cairo_t* cr) {
            // The title band's left 150 by 33 piece, with the title drawn in white at (30, 5).
            DrawImagePart(cr, LoadedImage(141), {0, 0, 150, 33}, {0, 0, 150, 33});
            DrawString(cr, "提示", *title, titleAt, 0xFFFFFFFF);
        });
        EXPECT_EQ(drawn.Mismatches(expectedTitle, {0, 0, 150, 33}), 0) << "title";
    }
}

}  // namespace
}  // namespace velmoor::test
