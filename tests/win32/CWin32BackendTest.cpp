// The Windows backend's own promises beyond the conformance suite: what reaches the framework
// from the system's messages, what reaches the screen, and its message boxes. Under Wine these
// run on the tests' own display.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CWnd.h"
#include "platform/win32/CWin32Platform.h"
#include "platform/win32/CWin32Window.h"

namespace velmoor {
namespace {

constexpr RECT kWindowRect{100, 120, 300, 260};
constexpr UINT kPatienceMs = 20000;
// WM_SYSKEYDOWN's flag for a key pressed with Alt held.
constexpr LPARAM kAltHeld = LPARAM{1} << 29;
constexpr const wchar_t* kDialogClass = L"#32770";

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Seen&) const = default;
};

class RecordingWnd : public CWnd {
public:
    bool Create(DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = kNoWindow)
    {
        return CreateEx(0, "backend", style, kWindowRect, owner, 0) != FALSE;
    }
    HWND Native() const { return static_cast<CWin32Window*>(CWnd::Native())->Handle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_CLOSE:
        case WM_MOVE: seen.push_back({message, wParam, lParam}); break;
        case WM_PAINT:
            if (paint)
                paint(reinterpret_cast<cairo_t*>(wParam));
            break;
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Seen> seen;
    std::function<void(cairo_t*)> paint;

protected:
    void OnClose() override {}  // the request is recorded; the window stays
};

class Win32Backend : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto platform = CWin32Platform::Create();
        ASSERT_NE(platform, nullptr);
        CPlatform::Install(std::move(platform));
    }

    // Turns the backend's own loop until `done` holds; false when patience ran out.
    static bool RunUntil(CWnd& wnd, const std::function<bool()>& done)
    {
        bool gaveUp = false;
        const unsigned patience = Platform().StartDelayedTask(kPatienceMs, [&gaveUp] { gaveUp = true; });
        Platform().RunModalLoop(wnd, [&] { return gaveUp || done(); });
        Platform().CancelDelayedTask(patience);
        return done();
    }

    // Lets the backend take what the last steps queued.
    static void Settle(CWnd& wnd)
    {
        bool reached = false;
        Platform().PostTask([&reached] { reached = true; });
        ASSERT_TRUE(RunUntil(wnd, [&reached] { return reached; }));
    }
};

// The system's input for a program window, and for a page inside it, reaches the framework as
// the program's messages; Alt+F4 arrives once, as the close request.
TEST_F(Win32Backend, SystemInputReachesTheProgramWindow)
{
    struct Case {
        const char* name;
        bool toChild;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Seen expected;
    };
    const Case cases[] = {
        {"key", false, WM_KEYDOWN, 'A', 0, {WM_KEYDOWN, 'A', 0}},
        {"key to a page first to the program", true, WM_KEYDOWN, VK_F9, 0, {WM_KEYDOWN, VK_F9, 0}},
        {"left press at a client point", false, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20), {WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 20)}},
        {"Alt+F4 is the close request", false, WM_SYSKEYDOWN, VK_F4, kAltHeld, {WM_CLOSE, 0, 0}},
    };
    for (const Case& c : cases) {
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.Create()) << c.name;
        const HWND page = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, wnd.Native(), nullptr,
                                            ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(page, nullptr) << c.name;
        Settle(wnd);
        wnd.seen.clear();
        ::PostMessageW(c.toChild ? page : wnd.Native(), c.message, c.wParam, c.lParam);
        EXPECT_TRUE(RunUntil(wnd, [&] { return !wnd.seen.empty(); })) << c.name;
        Settle(wnd);
        EXPECT_EQ(wnd.seen, std::vector<Seen>{c.expected}) << c.name;
        wnd.DestroyWindow();
    }
}

// A move the program did not make (the user's drag, the system) becomes the window's rectangle;
// a minimising by the system takes the owned windows along.
TEST_F(Win32Backend, SystemMovesAndMinimisingReachTheFramework)
{
    RecordingWnd wnd;
    RecordingWnd owned;
    ASSERT_TRUE(wnd.Create());
    ASSERT_TRUE(owned.Create(WS_POPUP | WS_VISIBLE, wnd.GetSafeHwnd()));
    Settle(wnd);

    wnd.MoveWindow(150, 160, 220, 140, TRUE);
    RECT native{};
    ::GetWindowRect(wnd.Native(), &native);
    EXPECT_EQ(native.left, 150);
    EXPECT_EQ(native.bottom, 300);

    wnd.seen.clear();
    ::SetWindowPos(wnd.Native(), nullptr, 210, 230, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT framework{};
    wnd.GetWindowRect(framework);
    EXPECT_EQ(framework.left, 210);
    EXPECT_EQ(framework.top, 230);
    EXPECT_EQ(RectWidth(framework), 220);
    EXPECT_EQ(wnd.seen, (std::vector<Seen>{{WM_MOVE, 0, MakeLParam(210, 230)}}));

    ::ShowWindow(wnd.Native(), SW_MINIMIZE);
    EXPECT_TRUE(RunUntil(wnd, [&] { return !owned.IsWindowVisible(); }));
    EXPECT_TRUE(wnd.IsIconic());
    owned.DestroyWindow();
    wnd.DestroyWindow();
}

// The colour of the screen at a point, as the display shows it.
COLORREF ScreenPixel(int x, int y)
{
    const HDC screen = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screen, x, y);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

// A layered window shows its picture the right way up in its colours; an ordinary window shows
// what the program paints.
TEST_F(Win32Backend, PicturesReachTheScreen)
{
    const int width = RectWidth(kWindowRect);
    const int height = RectHeight(kWindowRect);
    const POINT upper{kWindowRect.left + width / 2, kWindowRect.top + height / 4};
    const POINT lower{kWindowRect.left + width / 2, kWindowRect.top + height * 3 / 4};
    struct Case {
        const char* name;
        bool layered;
        COLORREF upper;
        COLORREF lower;
    };
    const Case cases[] = {
        {"layered: red above blue", true, RGB(255, 0, 0), RGB(0, 0, 255)},
        {"painted: green above yellow", false, RGB(0, 255, 0), RGB(255, 255, 0)},
    };
    for (const Case& c : cases) {
        RecordingWnd wnd;
        const auto fill = [&](cairo_t* cr) {
            cairo_set_source_rgb(cr, GetRValue(c.upper) / 255.0, GetGValue(c.upper) / 255.0, GetBValue(c.upper) / 255.0);
            cairo_rectangle(cr, 0, 0, width, height / 2.0);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, GetRValue(c.lower) / 255.0, GetGValue(c.lower) / 255.0, GetBValue(c.lower) / 255.0);
            cairo_rectangle(cr, 0, height / 2.0, width, height / 2.0);
            cairo_fill(cr);
        };
        if (!c.layered)
            wnd.paint = fill;
        ASSERT_TRUE(wnd.Create()) << c.name;
        if (c.layered) {
            cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            cairo_t* cr = cairo_create(picture);
            fill(cr);
            cairo_destroy(cr);
            wnd.UpdateLayeredWindow(picture);
            cairo_surface_destroy(picture);
        }
        EXPECT_TRUE(RunUntil(wnd, [&] { return ScreenPixel(upper.x, upper.y) == c.upper; })) << c.name;
        EXPECT_EQ(ScreenPixel(lower.x, lower.y), c.lower) << c.name;
        wnd.DestroyWindow();
        Settle(wnd);
    }
}

struct BoxWatch {
    HWND owner;
    std::vector<bool> visible;  // the box's visibility at each look
};

HWND FindBox(HWND owner)
{
    struct Search {
        HWND owner;
        HWND box;
    } search{owner, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[sizeof("#32770") + 1] = {};
            if (::GetClassNameW(hwnd, name, static_cast<int>(std::size(name))) > 0 && std::wstring_view(name) == kDialogClass &&
                ::GetWindow(hwnd, GW_OWNER) == s->owner)
                s->box = hwnd;
            return s->box == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.box;
}

// A message box stands over its owner, leaves the screen while the owner is hidden, comes back
// with it, and answers with the button chosen.
TEST_F(Win32Backend, MessageBoxGoesAndComesWithItsOwner)
{
    RecordingWnd owner;
    ASSERT_TRUE(owner.Create());
    Settle(owner);
    std::vector<bool> visible;
    bool found = false;
    // Runs inside the box's own loop once the box is up.
    Platform().PostTask([&] {
        const HWND box = FindBox(owner.Native());
        found = box != nullptr;
        if (!found)
            return;
        visible.push_back(::IsWindowVisible(box) != FALSE);
        owner.ShowWindow(SW_HIDE);
        visible.push_back(::IsWindowVisible(box) != FALSE);
        owner.ShowWindow(SW_SHOW);
        visible.push_back(::IsWindowVisible(box) != FALSE);
        ::PostMessageW(box, WM_COMMAND, IDNO, 0);
    });
    // A box that never came up is closed rather than waited for.
    const unsigned patience = Platform().StartDelayedTask(kPatienceMs, [&] {
        if (const HWND box = FindBox(owner.Native()))
            ::EndDialog(box, IDCANCEL);
    });
    const int answer = Platform().ShowMessageBox("确定要退出吗？", "退出提示", MB_YESNO | MB_ICONQUESTION, owner.GetSafeHwnd());
    Platform().CancelDelayedTask(patience);
    ASSERT_TRUE(found);
    EXPECT_EQ(visible, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(answer, IDNO);
    owner.DestroyWindow();
}

}  // namespace
}  // namespace velmoor
