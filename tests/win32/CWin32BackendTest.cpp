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
// The cases that look at the screen or move the pointer keep their windows apart and in front:
// other test programs share the display.
constexpr RECT kDragRect{700, 500, 900, 640};
constexpr DWORD kInFront = WS_EX_TOPMOST;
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
    bool Create(DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = kNoWindow, DWORD exStyle = 0, const RECT& rect = kWindowRect)
    {
        return CreateEx(exStyle, "backend", style, rect, owner, 0) != FALSE;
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

// A window that starts the system's drag on a press, as the skinned windows do from their title
// bar and borders.
class DraggedWnd : public RecordingWnd {
public:
    static constexpr SIZE kLeast{150, 100};
    WPARAM dragCommand = 0;
    std::function<void()> onPress;

protected:
    void OnLButtonDown(UINT, POINT) override
    {
        if (onPress)
            onPress();
        ReleaseCapture();
        SendMsg(WM_SYSCOMMAND, dragCommand, 0);
    }
    void OnGetMinMaxInfo(MINMAXINFO* info) override { info->ptMinTrackSize = {kLeast.cx, kLeast.cy}; }
};

INPUT MouseInput(DWORD flags, POINT screen = {})
{
    // Absolute positions run from 0 to this over the primary screen.
    constexpr double kAbsoluteRange = 65535.0;
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        input.mi.dx = static_cast<LONG>(screen.x * kAbsoluteRange / (::GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5);
        input.mi.dy = static_cast<LONG>(screen.y * kAbsoluteRange / (::GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5);
    }
    return input;
}

// The user's drag from the title bar moves the window with the pointer; from the lower-right
// corner it resizes it, never below its least size.
TEST_F(Win32Backend, DragsFollowThePointer)
{
    const int width = RectWidth(kDragRect);
    const int height = RectHeight(kDragRect);
    const int left = kDragRect.left;
    const int top = kDragRect.top;
    struct Case {
        const char* name;
        WPARAM command;
        POINT press;  // client coordinates
        POINT travel;
        RECT after;
    };
    const Case cases[] = {
        {"move", SC_MOVE | HTCAPTION, {20, 10}, {30, 40}, {left + 30, top + 40, left + 30 + width, top + 40 + height}},
        {"resize", SC_SIZE | WMSZ_BOTTOMRIGHT, {width - 2, height - 2}, {25, 15}, {left, top, left + width + 25, top + height + 15}},
        {"resize to the least size", SC_SIZE | WMSZ_BOTTOMRIGHT, {width - 2, height - 2}, {-150, -100},
         {left, top, left + DraggedWnd::kLeast.cx, top + DraggedWnd::kLeast.cy}},
    };
    for (const Case& c : cases) {
        DraggedWnd wnd;
        wnd.dragCommand = c.command;
        ASSERT_TRUE(wnd.Create(WS_POPUP | WS_VISIBLE, kNoWindow, kInFront, kDragRect)) << c.name;
        Settle(wnd);
        const POINT from{left + c.press.x, top + c.press.y};
        const POINT to{from.x + c.travel.x, from.y + c.travel.y};
        bool released = false;
        // Runs inside the system's drag, which has the pointer from now on.
        wnd.onPress = [&] {
            Platform().PostTask([&] {
                INPUT steps[] = {MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, to),
                                 MouseInput(MOUSEEVENTF_LEFTUP)};
                ::SendInput(static_cast<UINT>(std::size(steps)), steps, sizeof(INPUT));
                released = true;
            });
        };
        INPUT press[] = {MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, from), MouseInput(MOUSEEVENTF_LEFTDOWN)};
        ::SendInput(static_cast<UINT>(std::size(press)), press, sizeof(INPUT));
        EXPECT_TRUE(RunUntil(wnd, [&] { return released && !(::GetAsyncKeyState(VK_LBUTTON) & 0x8000); })) << c.name;
        Settle(wnd);
        RECT framework{};
        wnd.GetWindowRect(framework);
        RECT native{};
        ::GetWindowRect(wnd.Native(), &native);
        EXPECT_EQ(std::vector<LONG>({framework.left, framework.top, framework.right, framework.bottom}),
                  std::vector<LONG>({c.after.left, c.after.top, c.after.right, c.after.bottom}))
            << c.name;
        EXPECT_EQ(std::vector<LONG>({native.left, native.top, native.right, native.bottom}),
                  std::vector<LONG>({c.after.left, c.after.top, c.after.right, c.after.bottom}))
            << c.name;
        wnd.DestroyWindow();
    }
}

// The end of the session closes the program in orderly fashion once it asked to hear of it.
TEST_F(Win32Backend, SessionEndReachesTheProgram)
{
    struct Case {
        const char* name;
        bool handlerSet;
        WPARAM ending;
        int calls;
    };
    const Case cases[] = {
        {"the session ends", true, TRUE, 1},
        {"the end was called off", true, FALSE, 0},
        {"no one asked", false, TRUE, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        int calls = 0;
        if (c.handlerSet)
            Platform().SetSessionEndHandler([&calls] { ++calls; });
        const HWND service = static_cast<CWin32Platform&>(Platform()).ServiceWindow();
        EXPECT_EQ(::SendMessageW(service, WM_QUERYENDSESSION, 0, 0), TRUE) << c.name;
        ::SendMessageW(service, WM_ENDSESSION, c.ending, 0);
        EXPECT_EQ(calls, c.calls) << c.name;
        Platform().SetSessionEndHandler({});
    }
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
        ASSERT_TRUE(wnd.Create(WS_POPUP | WS_VISIBLE, kNoWindow, kInFront)) << c.name;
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
