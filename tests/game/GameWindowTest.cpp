/*
 * Drives a real game window on the fake platform and checks what the user would see and cause.
 * This covers its bounds and browser placement, hover and press states of the title-bar buttons,
 * the tooltip, painted frames and caption, the confirmation before leaving, maximise and restore,
 * dragging and resizing, and key and link handling in the page. Painted checks go through Picture
 * and ExpectFrame, which compare pixels of the window with frames of the skin images.
 */
#include <cstdint>
#include <functional>

#include "GameWindowFixture.h"
#include "common/ToolTipOnScreen.h"
#include "support/SkinDraw.h"

namespace velmoor::test {
namespace {

using GameWindow = GameWindowFixture;

TEST_F(GameWindow, OpensOnThePrimaryMonitorWithTheGameBelowTheTitleBar)
{
    Open();
    const RECT r = Bounds();
    EXPECT_EQ(r.left, 310);
    EXPECT_EQ(r.top, 111);
    EXPECT_EQ(RectWidth(r), 1300);
    EXPECT_EQ(RectHeight(r), 820);
    EXPECT_EQ(game->GetWindowTitle(), "OrvelVelmoor");
    EXPECT_EQ(g_pGameWnd, game.get());
    EXPECT_EQ(Native().MinTrackSize().cx, 1050);
    EXPECT_EQ(Native().MinTrackSize().cy, 700);
    CFakeWebView* view = GameView();
    ASSERT_NE(view, nullptr);
    // The page fills the client area except for a 2-pixel border and the 40-pixel title bar: 1300
    // − 2 = 1298 and 820 − 2 = 818.
    EXPECT_EQ(view->Bounds().left, 2);
    EXPECT_EQ(view->Bounds().top, 40);
    EXPECT_EQ(view->Bounds().right, 1298);
    EXPECT_EQ(view->Bounds().bottom, 818);
    EXPECT_TRUE(view->Silent());
    ASSERT_EQ(view->Navigations().size(), 1u);
    EXPECT_EQ(view->Navigations()[0], gameUrl);
    EXPECT_FALSE(view->ScriptCall("WD_JAPI", {"getApiVersion"})) << "game pages have no window.external";

    game->SendMsg(WM_CLOSE);
    // Closing clears the global window pointer as well as the browser.
    EXPECT_EQ(g_pGameWnd, nullptr);
    EXPECT_EQ(GameView(), nullptr) << "the browser goes with the window";
}

TEST_F(GameWindow, AFailedBrowserLeavesNoWindow)
{
    platform->FailNextWebView();
    game = std::make_unique<CVavedGame>();
    // When the web view cannot be made, Create reports false and leaves no native window behind.
    EXPECT_FALSE(game->Create({&gameUrl, &serverName, &payUrl, &hotKeyName, &maximisedGame, launcher.GetSafeHwnd(), {}}));
    EXPECT_FALSE(game->IsWindow());
}

TEST_F(GameWindow, HoverFollowsThePointerInTheTitleBar)
{
    Open();
    for (GameElement e : {kServer, kClearCache, kBossKey, kMinimise, kMaximise, kClose, kPay}) {
        Move(In(e));
        EXPECT_EQ(game->Hovered(), e);
        // Exactly one element is at hover state 1 at a time, and all others are at 0.
        for (int other = kServer; other < kElementCount; ++other)
            EXPECT_EQ(game->HoverState(static_cast<GameElement>(other)), other == e ? 1 : 0) << e << " " << other;
    }
    // (400, 15) lies in the empty title bar, left of the drag band's right end at 904.
    Move({400, 15});
    EXPECT_EQ(game->Hovered(), kNoElement);
    EXPECT_EQ(game->HoverState(kPay), 0);
    // Without a badge its rectangle is empty, so In returns (0,0), and no element is hovered
    // there.
    Move(In(kVipBadge));
    EXPECT_EQ(game->Hovered(), kNoElement) << "no badge without a customer-service record";
}

TEST_F(GameWindow, ThreeStateButtonsActOnlyOnAnUnbrokenPress)
{
    struct Button {
        GameElement element;
        std::function<bool(GameWindowFixture&, std::size_t boxesBefore)> acted;
    };
    const Button buttons[] = {
        {kMinimise, [](GameWindowFixture& f, std::size_t) { return f.game->IsIconic() != FALSE; }},
        {kMaximise, [](GameWindowFixture& f, std::size_t) { return f.maximisedGame != 0; }},
        {kClose, [](GameWindowFixture& f, std::size_t n) { return f.platform->ShownBoxes().size() > n; }},
    };
    struct Path {
        const char* what;
        // kElementCount in this field means the pointer goes straight from press to release.
        GameElement via;  // where the pointer goes between press and release; kNoElement: empty title bar
        bool acts;
    };
    const Path paths[] = {
        {"press and release", kElementCount, true},
        {"off to another button and back", kServer, false},
        {"off to empty space and back", kNoElement, false},
    };
    // Cancelling every box keeps Close from ending the game, while its box still counts as acting.
    platform->SetDefaultAnswer(IDCANCEL);
    for (const Button& b : buttons) {
        for (const Path& path : paths) {
            Open();
            const std::size_t boxes = platform->ShownBoxes().size();
            Move(In(b.element));
            Down(In(b.element));
            // State 2 is pressed. After leaving and coming back the button shows 1, hovered, and
            // the press no longer counts.
            EXPECT_EQ(game->HoverState(b.element), 2) << path.what;
            if (path.via != kElementCount) {
                Move(path.via == kNoElement ? POINT{400, 15} : In(path.via));
                Move(In(b.element));
                EXPECT_EQ(game->HoverState(b.element), 1) << path.what << ": not re-armed";
            }
            Up(In(b.element));
            EXPECT_EQ(b.acted(*this, boxes), path.acts) << b.element << ": " << path.what;
            game->SendMsg(WM_CLOSE);
            game.reset();
            // Maximise writes through the fixture's flag, so it is reset before the next window
            // opens.
            maximisedGame = 0;
        }
    }

    Open();
    const std::size_t boxes = platform->ShownBoxes().size();
    Move(In(kMinimise));
    Down(In(kMinimise));
    Move(In(kServer));
    Up(In(kServer));
    EXPECT_EQ(platform->ShownBoxes().size(), boxes) << "releasing on another button does not click it";
    EXPECT_FALSE(game->IsIconic());
}

// The tooltip appears over the boss key and stays while the pointer moves to minimise or pay. The
// server button, the maximise button or leaving the window hide it. Its text is the hot-key name
// given at creation.
TEST_F(GameWindow, ToolTipShowsTheBossKeyOnlyOverItsButton)
{
    Open();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool visible;
    };
    const Step steps[] = {
        {"empty title bar", [&] { Move({400, 15}); }, false},
        {"boss-key button", [&] { Move(In(kBossKey)); }, true},
        {"minimise keeps it", [&] { Move(In(kMinimise)); }, true},
        {"pay keeps it", [&] { Move(In(kPay)); }, true},
        {"server hides it", [&] { Move(In(kServer)); }, false},
        {"boss-key again", [&] { Move(In(kBossKey)); }, true},
        {"leaving hides it", [&] { platform->MouseLeave(*game); }, false},
        {"back over the boss key", [&] { Move(In(kBossKey)); }, true},
        {"maximise hides it", [&] { Move(In(kMaximise)); }, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(ToolTipOnScreen(*game), s.visible) << s.what;
    }
    EXPECT_EQ(ToolTipText(*game), "F10");
}

// Pixels of the painted window, and of the button strips, to compare frames.
class Picture {
public:
    // The window paints into an ARGB32 surface the size of its client area. The surface is flushed
    // so that its memory holds the painted pixels before they are read.
    explicit Picture(CVavedGame& game)
    {
        const SIZE size = game.ClientSize();
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
        cairo_t* cr = cairo_create(m_surface);
        game.Paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }
    ~Picture() { cairo_surface_destroy(m_surface); }
    std::uint32_t At(int x, int y) const { return Pixel(m_surface, x, y); }
    static std::uint32_t Pixel(cairo_surface_t* s, int x, int y)
    {
        // Rows are addressed through the stride, because the stride may be wider than four bytes
        // times the width.
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }

private:
    cairo_surface_t* m_surface;
};

// Finds an opaque pixel of `image` whose frame `want` differs from every other frame, and checks
// that the painted button shows that frame there.
void ExpectFrame(const Picture& picture, const RECT& button, int imageId, bool sideBySide, int frames, int want)
{
    CSkinImage image;
    ASSERT_TRUE(LoadPngImage(imageId, image));
    const int w = RectWidth(button);
    const int h = RectHeight(button);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto frame = [&](int f) {
                // Side-by-side frames advance by the button's width in x, and stacked frames
                // advance by its height in y. For example, frame 2 of a 25-wide strip is read at x
                // + 50.
                return Picture::Pixel(image.Surface(), sideBySide ? x + f * w : x, sideBySide ? y : y + f * h);
            };
            const std::uint32_t wanted = frame(want);
            // Only fully opaque pixels are used, because a translucent pixel's painted value
            // depends on what lies under it.
            if ((wanted >> 24) != 0xFF)
                continue;
            bool distinct = true;
            for (int f = 0; f < frames; ++f)
                distinct = distinct && (f == want || frame(f) != wanted);
            if (!distinct)
                continue;
            // Only the first pixel that tells the frames apart is compared.
            EXPECT_EQ(picture.At(button.left + x, button.top + y), wanted) << imageId << " frame " << want;
            return;
        }
    }
    ADD_FAILURE() << "image " << imageId << " has no pixel that tells frame " << want << " apart";
}

TEST_F(GameWindow, TitleBarPaintsTheFrameOfEachState)
{
    Open();
    const auto& r = game->Layout().rects;
    {
        Picture normal(*game);
        ExpectFrame(normal, r[kPay], 160, false, 2, 0);
        ExpectFrame(normal, r[kMinimise], 111, true, 3, 0);
        ExpectFrame(normal, r[kMaximise], 110, true, 3, 0);
    }
    Move(In(kPay));
    {
        Picture hovered(*game);
        ExpectFrame(hovered, r[kPay], 160, false, 2, 1);
        ExpectFrame(hovered, r[kServer], 113, false, 2, 0);
    }
    Move(In(kMinimise));
    // While the minimise button is pressed it paints frame 2, and the pay button falls back to
    // frame 0.
    Down(In(kMinimise));
    {
        Picture pressed(*game);
        ExpectFrame(pressed, r[kMinimise], 111, true, 3, 2);
        ExpectFrame(pressed, r[kPay], 160, false, 2, 0);
    }
    // Releasing away from the button leaves the window unminimised.
    Up({400, 15});
    // Setting the flag directly is enough to switch the maximise button to its restore image,
    // without resizing the window.
    maximisedGame = 1;
    Move(In(kClose));
    {
        Picture maximised(*game);
        ExpectFrame(maximised, r[kMaximise], 114, true, 3, 0);  // the restore image
        ExpectFrame(maximised, r[kClose], 103, true, 3, 1);
    }
}

TEST_F(GameWindow, CaptionOnlyWithAServerName)
{
    Open();
    auto captionInk = [&] {
        Picture p(*game);
        int ink = 0;
        for (int y = 13; y < 28; ++y) {
            for (int x = 100; x < 300; ++x) {
                const std::uint32_t px = p.At(x, y);
                // Counts yellowish pixels, with red above 0xC0, green above 0xB0 and blue below
                // 0x60, in the band where the caption is drawn.
                ink += ((px >> 16) & 0xFF) > 0xC0 && ((px >> 8) & 0xFF) > 0xB0 && (px & 0xFF) < 0x60;
            }
        }
        return ink;
    };
    EXPECT_GT(captionInk(), 20) << "yellow caption text";
    // The window reads the name through its pointer, so an empty name removes the caption at the
    // next paint.
    serverName.clear();
    EXPECT_EQ(captionInk(), 0);
}

TEST_F(GameWindow, LeavingTheGameAsksFirst)
{
    // The server and close buttons both ask before leaving. Cancel keeps the game, and OK sends
    // one WM_GAME_EXIT to the launcher.
    for (GameElement e : {kServer, kClose}) {
        Open();
        platform->ScriptAnswer(IDCANCEL);
        Click(e);
        platform->PumpMessages();
        EXPECT_EQ(launcher.gameExits, 0);
        ASSERT_FALSE(platform->ShownBoxes().empty());
        EXPECT_EQ(platform->ShownBoxes().back().text, "确定要退出当前正在玩的游戏吗？");
        EXPECT_EQ(platform->ShownBoxes().back().caption, "退出提示");
        EXPECT_EQ(platform->ShownBoxes().back().type, MB_OKCANCEL | MB_ICONQUESTION);
        platform->ScriptAnswer(IDOK);
        // A release is sent before the next click, so that the next press starts from the button's
        // unpressed state.
        Up(In(e));
        Click(e);
        EXPECT_EQ(launcher.gameExits, 1) << e;
        launcher.gameExits = 0;
        game->SendMsg(WM_CLOSE);
        game.reset();
    }
    Open();
    // The window manager's close sends the exit without the confirmation box, and it leaves the
    // window open for the launcher to close.
    game->SendMsg(WM_SYSCOMMAND, SC_CLOSE);  // the window manager's close
    platform->PumpMessages();
    EXPECT_EQ(launcher.gameExits, 1);
    EXPECT_TRUE(game->IsWindow()) << "the launcher closes it";
}

TEST_F(GameWindow, MaximiseCoversTheWorkAreaAndRestoreComesBack)
{
    Open();
    Click(kMaximise);
    EXPECT_EQ(maximisedGame, 1);
    RECT r = Bounds();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 1920);
    // Maximising uses the work area (1920 × 1040), so the page ends at 1040 − 2 = 1038 and the
    // close button ends at 1920 − 7.
    EXPECT_EQ(r.bottom, 1040) << "the panel below stays visible";
    EXPECT_EQ(game->ClientSize().cy, 1040);
    EXPECT_EQ(game->Layout().rects[kClose].right, 1920 - 7) << "layout follows the width";
    EXPECT_EQ(GameView()->Bounds().bottom, 1038);

    Click(kMaximise);
    EXPECT_EQ(maximisedGame, 0);
    r = Bounds();
    EXPECT_EQ(r.left, 310);
    EXPECT_EQ(RectHeight(r), 820);

    // A double click in the drag band toggles the maximised state. At y = 35, below the drag
    // band's bottom of 30, it does nothing.
    platform->LButtonDblClk(*game, 400, 15);
    EXPECT_EQ(maximisedGame, 1) << "double click in the drag band";
    platform->LButtonDblClk(*game, 400, 15);
    EXPECT_EQ(maximisedGame, 0);
    platform->LButtonDblClk(*game, 400, 35);
    EXPECT_EQ(maximisedGame, 0) << "below the title bar";
}

TEST_F(GameWindow, DragsAndResizesOnlyWhileNotMaximised)
{
    Open();
    Down({400, 15});
    // A move of (2,1) from the press stays under the drag threshold. The move of (10,5) on the
    // next line starts exactly one move drag.
    Move({402, 16}, 1);
    EXPECT_EQ(Native().MoveDrags(), 0) << "not before the pointer has really moved";
    Move({410, 20}, 1);
    EXPECT_EQ(Native().MoveDrags(), 1);
    // The window follows the pointer from the press, not from where the drag began.
    const auto screen = [this](POINT client) {
        const RECT r = Bounds();
        return POINT{r.left + client.x, r.top + client.y};
    };
    ASSERT_TRUE(Native().DragFrom().has_value());
    EXPECT_EQ(Native().DragFrom()->x, screen({400, 15}).x);
    EXPECT_EQ(Native().DragFrom()->y, screen({400, 15}).y);
    Up({410, 20});
    Down({400, 35});
    Move({420, 45}, 1);
    // A press at y = 35 is outside the drag band, so the count stays at 1.
    EXPECT_EQ(Native().MoveDrags(), 1) << "only the drag band moves the window";
    Up({420, 45});

    struct Edge {
        POINT at{};
        Cursor cursor;
        int edge;
    };
    const Edge edges[] = {
        {{0, 400}, Cursor::SizeWE, HTLEFT},          {{1299, 400}, Cursor::SizeWE, HTRIGHT},
        {{600, 0}, Cursor::SizeNS, HTTOP},           {{600, 819}, Cursor::SizeNS, HTBOTTOM},
        {{0, 0}, Cursor::SizeNWSE, HTTOPLEFT},       {{1299, 819}, Cursor::SizeNWSE, HTBOTTOMRIGHT},
        {{1299, 0}, Cursor::SizeNESW, HTTOPRIGHT},   {{0, 819}, Cursor::SizeNESW, HTBOTTOMLEFT},
    };
    std::vector<int> expected;
    for (const Edge& e : edges) {
        Move(e.at);
        EXPECT_EQ(Native().CurrentCursor(), e.cursor) << e.edge;
        Down(e.at);
        platform->DispatchPointer({game->GetSafeHwnd(), WM_LBUTTONUP, 0, MakeLParam(e.at.x, e.at.y)});
        // A press and release without movement must add nothing to the resize drags.
        EXPECT_EQ(Native().ResizeDrags(), expected) << "a press and release without moving resizes nothing";
        Down(e.at);
        // The small move does not start a drag. The larger move that follows starts one resize for
        // this edge, so the expected list grows by one per edge.
        Move({e.at.x + 1, e.at.y + 1}, 1);
        Move({e.at.x - 10, e.at.y - 10}, 1);
        expected.push_back(e.edge);
        EXPECT_EQ(Native().ResizeDrags(), expected) << e.edge;
        ASSERT_TRUE(Native().DragFrom().has_value()) << e.edge;
        EXPECT_EQ(Native().DragFrom()->x, screen(e.at).x) << e.edge;
        EXPECT_EQ(Native().DragFrom()->y, screen(e.at).y) << e.edge;
    }
    EXPECT_EQ(Native().ResizeDrags(), expected);
    Move({600, 400});
    EXPECT_EQ(Native().CurrentCursor(), Cursor::Arrow);

    // Once maximised, the cursors still change over the edges, but neither a drag in the band nor
    // an edge press starts anything.
    Click(kMaximise);
    Down({400, 15});
    Move({420, 25}, 1);
    Up({420, 25});
    Move({0, 400});
    EXPECT_EQ(Native().CurrentCursor(), Cursor::SizeWE) << "the cursors still show";
    Down({0, 400});
    Move({20, 420}, 1);
    EXPECT_EQ(Native().MoveDrags(), 1);
    EXPECT_EQ(Native().ResizeDrags(), expected) << "no drags while maximised";
}

TEST_F(GameWindow, KeysAndGameLinks)
{
    Open();
    CFakeWebView* view = GameView();
    // Escape is consumed by the window. F9 is not consumed: it goes on to the page and also
    // reloads the game.
    EXPECT_TRUE(platform->DispatchInput({game->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0})) << "Escape is swallowed";
    view->FireLoad("http://127.0.0.1:9/elsewhere/");
    // The address is read through the pointer, so F9 loads the changed value even though the page
    // has already moved elsewhere.
    gameUrl = "http://127.0.0.1:9/game/play/?sid=7";
    EXPECT_FALSE(platform->DispatchInput({game->GetSafeHwnd(), WM_KEYDOWN, VK_F9, 0})) << "F9 goes on to the page";
    EXPECT_EQ(view->Navigations().back(), gameUrl) << "F9 loads the game address even after the page moved on";

    const std::size_t before = view->Navigations().size();
    view->FireBeforeNavigate2("client://loadgame/ftp://x/");
    platform->PumpMessages();
    EXPECT_EQ(view->Navigations().size(), before) << "without http: nothing";
    view->FireBeforeNavigate2("client://loadgame?url=http://127.0.0.1:9/game/s/2/");
    platform->PumpMessages();
    EXPECT_EQ(view->Navigations().back(), "http://127.0.0.1:9/game/s/2/");

    // Returning true cancels the engine's new window, and the address is handed to the platform's
    // default browser instead.
    EXPECT_TRUE(view->FireNewWindow3("http://127.0.0.1:9/news/")) << "no engine window opens";
    ASSERT_FALSE(platform->OpenedUrls().empty());
    EXPECT_EQ(platform->OpenedUrls().back(), "http://127.0.0.1:9/news/") << "it opens in the default browser";
}

}  // namespace
}  // namespace velmoor::test
