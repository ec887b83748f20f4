// Paint time of the game window at 1300 × 820: a title-bar repaint (what every hover or press
// change costs), a whole-window repaint, and the first paint after a size change.
#include <benchmark/benchmark.h>

#include <string>

#include <cairo.h>

#include "tests/fake/CFakePlatform.h"
#include "ui/game/CVavedGame.h"

namespace {

struct GameFixture {
    std::string gameUrl = "http://127.0.0.1:9/game/play/";
    std::string serverName = "S1 永夜王城";
    std::string payUrl;
    std::string hotKeyName = "F10";
    int maximisedGame = 0;
    velmoor::CVavedGame game;
    cairo_surface_t* surface;

    GameFixture()
    {
        velmoor::CFakePlatform::InstallNew().SetScreenSize({1920, 1080});
        game.Create({&gameUrl, &serverName, &payUrl, &hotKeyName, &maximisedGame, velmoor::kNoWindow, {}});
        const velmoor::SIZE size = game.ClientSize();
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
    }
    ~GameFixture() { cairo_surface_destroy(surface); }

    void Paint(int clipHeight)
    {
        cairo_t* cr = cairo_create(surface);
        if (clipHeight > 0) {
            cairo_rectangle(cr, 0, 0, game.ClientSize().cx, clipHeight);
            cairo_clip(cr);
        }
        game.Paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
};

constexpr int kTitleBarRepaintHeight = 40;  // the title bar and the skin's edge below it

void TitleBarRepaint(benchmark::State& state)
{
    GameFixture f;
    int frame = 0;
    for (auto _ : state) {
        // Alternate the hovered button, as a pointer crossing the title bar does.
        velmoor::Platform().DispatchPointer({f.game.GetSafeHwnd(), velmoor::WM_MOUSEMOVE, 0,
                                             velmoor::MakeLParam((frame++ & 1) ? 950 : 1020, 20)});
        f.Paint(kTitleBarRepaintHeight);
    }
}

void WholeWindowRepaint(benchmark::State& state)
{
    GameFixture f;
    for (auto _ : state)
        f.Paint(0);
}

// The first paint at a new size (a border drag) composes the stretched skin again.
void RepaintAfterResize(benchmark::State& state)
{
    GameFixture f;
    int frame = 0;
    for (auto _ : state) {
        f.game.MoveWindow(310, 111, (frame++ & 1) ? 1300 : 1299, 820, velmoor::FALSE);
        f.Paint(0);
    }
}

}  // namespace

// Five repetitions report mean, median and spread; the goals are medians under 1 ms (title
// bar) and 2 ms (whole window).
BENCHMARK(TitleBarRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(WholeWindowRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(RepaintAfterResize)->Unit(benchmark::kMicrosecond)->Repetitions(5);

BENCHMARK_MAIN();
