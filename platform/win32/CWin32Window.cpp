#include "platform/win32/CWin32Window.h"

#include <cairo-win32.h>

#include <algorithm>

#include "platform/CWnd.h"
#include "platform/StartupTrace.h"
#include "platform/win32/PngIcon.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowClass.h"

namespace velmoor {

namespace {

constexpr const wchar_t* kWindowClass = L"VelmoorWindow";
// The mouse-message flags the framework's handlers read.
constexpr WPARAM kMouseFlags = MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL;
// The system-command bits that carry a hit code or sizing edge.
constexpr WPARAM kSysCommandMask = 0xFFF0;

UINT ModifiersNow()
{
    UINT modifiers = 0;
    if (::GetKeyState(VK_SHIFT) < 0)
        modifiers |= MOD_SHIFT;
    if (::GetKeyState(VK_CONTROL) < 0)
        modifiers |= MOD_CONTROL;
    if (::GetKeyState(VK_MENU) < 0)
        modifiers |= MOD_ALT;
    return modifiers;
}

// The point of a mouse message, signed as a pointer held outside the window gives it.
LPARAM PointOfMessage(LPARAM lParam)
{
    return MakeLParam(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

const wchar_t* SystemCursor(Cursor cursor)
{
    switch (cursor) {
    case Cursor::Hand: return IDC_HAND;
    case Cursor::SizeNS: return IDC_SIZENS;
    case Cursor::SizeWE: return IDC_SIZEWE;
    case Cursor::SizeNWSE: return IDC_SIZENWSE;
    case Cursor::SizeNESW: return IDC_SIZENESW;
    case Cursor::Arrow: break;
    }
    return IDC_ARROW;
}

// Begin and end of a WM_PAINT.
class CPaintScope {
public:
    explicit CPaintScope(HWND hwnd) : m_hwnd(hwnd), m_dc(::BeginPaint(hwnd, &m_paint)) {}
    ~CPaintScope() { ::EndPaint(m_hwnd, &m_paint); }
    CPaintScope(const CPaintScope&) = delete;
    CPaintScope& operator=(const CPaintScope&) = delete;
    HDC Dc() const { return m_dc; }
    const RECT& Dirty() const { return m_paint.rcPaint; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

}  // namespace

std::unique_ptr<CWin32Window> CWin32Window::Create(CWnd& wnd, const WindowParams& params)
{
    if (!EnsureWindowClass(kWindowClass, WindowProcedure, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW))
        return nullptr;
    std::unique_ptr<CWin32Window> window(new CWin32Window(wnd, params));
    if (window->m_hwnd == nullptr)
        return nullptr;
    return window;
}

CWin32Window::CWin32Window(CWnd& wnd, const WindowParams& params)
    : m_wnd(wnd),
      m_noActivate((params.exStyle & WS_EX_NOACTIVATE) != 0),
      m_cursor(::LoadCursorW(nullptr, IDC_ARROW)),
      m_reported(params.rect)
{
    HWND ownerHandle = nullptr;
    if (const CWnd* owner = CWnd::FromHandle(params.owner)) {
        if (const auto* ownerWindow = dynamic_cast<const CWin32Window*>(owner->Native()))
            ownerHandle = ownerWindow->Handle();
    }
    // The framework shows the window when it is ready; the picture makes it layered.
    const DWORD style = (params.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP | WS_CLIPCHILDREN;
    const DWORD exStyle = params.exStyle & ~static_cast<DWORD>(WS_EX_LAYERED);
    m_title = params.name;
    m_placing = true;
    ::CreateWindowExW(exStyle, kWindowClass, WideFromUtf8(params.name).c_str(), style, params.rect.left, params.rect.top,
                      RectWidth(params.rect), RectHeight(params.rect), ownerHandle, nullptr, ::GetModuleHandleW(nullptr), this);
    m_placing = false;
}

CWin32Window::~CWin32Window()
{
    if (m_hwnd == nullptr)
        return;
    // The window's last messages find no program window any more.
    const HWND hwnd = m_hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    m_hwnd = nullptr;
    ::DestroyWindow(hwnd);
}

CWin32Window* CWin32Window::FromNative(HWND hwnd)
{
    if (hwnd == nullptr)
        return nullptr;
    wchar_t name[sizeof("VelmoorWindow") + 1] = {};
    if (::GetClassNameW(hwnd, name, static_cast<int>(std::size(name))) == 0 || std::wstring_view(name) != kWindowClass)
        return nullptr;
    return static_cast<CWin32Window*>(WindowObject(hwnd));
}

LRESULT CALLBACK CWin32Window::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    KeepWindowObject(hwnd, message, lParam);
    auto* me = static_cast<CWin32Window*>(WindowObject(hwnd));
    if (me == nullptr)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCCREATE)
        me->m_hwnd = hwnd;
    if (message == WM_NCDESTROY) {
        // Gone with its owner: the program window's later calls find no window.
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        me->m_hwnd = nullptr;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return me->OnMessage(message, wParam, lParam);
}

LRESULT CWin32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        // The framework asks the program window where a point is, for every pointer message.
        return HTCLIENT;
    case WM_ERASEBKGND:
        return TRUE;  // the paint covers everything
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        OnPointer(message, wParam, lParam);
        return 0;
    case WM_MOUSELEAVE:
        m_trackingLeave = false;
        if (m_wnd.IsWindow())
            m_wnd.OnNativeMouseLeave();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKey(message, wParam, lParam))
            return 0;
        break;
    case WM_CLOSE:
        // The program decides what a close request does; the window stays until it does.
        if (m_wnd.IsWindow())
            Platform().DispatchCloseRequest(m_wnd.GetSafeHwnd());
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == m_hwnd && LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(m_cursor);
            return TRUE;
        }
        break;
    case WM_GETMINMAXINFO:
        FillMinMax(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED:
        OnPositionChanged();
        return 0;
    case WM_MOUSEACTIVATE:
        if (m_noActivate)
            return MA_NOACTIVATE;
        break;
    case WM_SYSCOMMAND:
        switch (wParam & kSysCommandMask) {
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_RESTORE:
            // The task bar's and the system menu's commands: maximising is the program's own.
            if (m_wnd.IsWindow())
                m_wnd.SendMsg(WM_SYSCOMMAND, wParam, lParam);
            return 0;
        default: break;
        }
        break;
    default: break;
    }
    return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
}

bool CWin32Window::OnPointer(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = m_wnd.GetSafeHwnd();
    if (hwnd == kNoWindow)
        return false;
    if (message == WM_MOUSEMOVE && !m_trackingLeave) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd, 0};
        m_trackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
    // A press keeps the pointer's moves and release coming here until the button goes up, even
    // over a page: a border or title-bar drag starts only once the pressed pointer has moved.
    if (message == WM_LBUTTONDOWN)
        ::SetCapture(m_hwnd);
    else if (message == WM_LBUTTONUP)
        ReleaseCapture();  // before the program acts: a click may open a modal box
    return Platform().DispatchPointer({hwnd, message, wParam & kMouseFlags, PointOfMessage(lParam)});
}

bool CWin32Window::OnKey(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The system turns Alt+F4 into a close request, which the framework offers as Alt+F4.
    if (message == WM_SYSKEYDOWN && wParam == VK_F4)
        return false;
    const HWND hwnd = m_wnd.GetSafeHwnd();
    if (hwnd == kNoWindow)
        return false;
    return Platform().DispatchInput({hwnd, message, wParam, lParam}, ModifiersNow());
}

bool CWin32Window::OfferKey(const MSG& msg)
{
    return OnKey(msg.message, msg.wParam, msg.lParam);
}

void CWin32Window::OnPaint()
{
    const CPaintScope paint(m_hwnd);
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    const RECT& dirty = paint.Dirty();
    if (m_layered || !m_wnd.IsWindow() || RectWidth(client) <= 0 || RectHeight(client) <= 0 || RectWidth(dirty) <= 0 ||
        RectHeight(dirty) <= 0)
        return;
    const SurfaceHolder buffer(cairo_win32_surface_create_with_dib(CAIRO_FORMAT_RGB24, RectWidth(client), RectHeight(client)));
    if (cairo_surface_status(buffer.get()) != CAIRO_STATUS_SUCCESS)
        return;
    {
        const ContextHolder cr(cairo_create(buffer.get()));
        cairo_rectangle(cr.get(), dirty.left, dirty.top, RectWidth(dirty), RectHeight(dirty));
        cairo_clip(cr.get());
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        m_wnd.SendMsg(WM_PAINT, reinterpret_cast<WPARAM>(cr.get()), 0);
    }
    NoteDrawn();
    cairo_surface_flush(buffer.get());
    ::BitBlt(paint.Dc(), dirty.left, dirty.top, RectWidth(dirty), RectHeight(dirty), cairo_win32_surface_get_dc(buffer.get()),
             dirty.left, dirty.top, SRCCOPY);
}

void CWin32Window::OnPositionChanged()
{
    const bool iconic = ::IsIconic(m_hwnd) != FALSE;
    if (iconic != m_iconic) {
        m_iconic = iconic;
        // Reported after the change, as a window manager reports it: owned windows go and come
        // with the window.
        const HWND hwnd = m_wnd.GetSafeHwnd();
        if (hwnd != kNoWindow) {
            Platform().PostTask([hwnd] {
                if (CWnd* wnd = CWnd::FromHandle(hwnd))
                    wnd->OnNativeStateChanged();
            });
        }
    }
    if (iconic || m_placing)
        return;
    RECT now{};
    ::GetWindowRect(m_hwnd, &now);
    if (now.left == m_reported.left && now.top == m_reported.top && now.right == m_reported.right &&
        now.bottom == m_reported.bottom)
        return;
    m_reported = now;
    if (m_wnd.IsWindow())
        m_wnd.OnNativeBoundsChanged(now);
}

void CWin32Window::FillMinMax(MINMAXINFO& info) const
{
    if (m_minTrack.cx <= 0 && m_minTrack.cy <= 0)
        return;
    // The limit is for the user's dragging only: a window the program made smaller (a small
    // screen) keeps its size and only cannot be dragged smaller still.
    RECT now{};
    ::GetWindowRect(m_hwnd, &now);
    info.ptMinTrackSize.x = std::max(1, std::min(static_cast<int>(m_minTrack.cx), static_cast<int>(RectWidth(now))));
    info.ptMinTrackSize.y = std::max(1, std::min(static_cast<int>(m_minTrack.cy), static_cast<int>(RectHeight(now))));
}

void CWin32Window::Show(int showCommand)
{
    if (m_hwnd == nullptr)
        return;
    int command = showCommand;
    switch (showCommand) {
    case SW_HIDE:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        command = SW_MINIMIZE;
        break;
    case SW_MAXIMIZE:
        // The window covers the work area itself (the program sets the bounds next), so the
        // system's idea of maximised never gets in the way of moving or restoring it.
        command = m_noActivate ? SW_SHOWNA : SW_SHOW;
        break;
    case SW_RESTORE:
        command = ::IsIconic(m_hwnd) ? SW_RESTORE : (m_noActivate ? SW_SHOWNA : SW_SHOW);
        break;
    default:
        command = m_noActivate ? SW_SHOWNA : SW_SHOW;
        break;
    }
    ::ShowWindow(m_hwnd, command);
}

INativeWindow::State CWin32Window::GetState() const
{
    if (m_hwnd == nullptr)
        return {};
    return {::IsWindowVisible(m_hwnd) != FALSE, ::IsIconic(m_hwnd) != FALSE, ::IsZoomed(m_hwnd) != FALSE};
}

void CWin32Window::SetBounds(const RECT& screenRect)
{
    if (m_hwnd == nullptr)
        return;
    m_reported = screenRect;
    m_placing = true;
    if (::IsIconic(m_hwnd)) {
        // A minimised window keeps the place it comes back to.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        if (::GetWindowPlacement(m_hwnd, &placement)) {
            placement.rcNormalPosition = screenRect;
            ::SetWindowPlacement(m_hwnd, &placement);
        }
    } else {
        const bool sized = RectWidth(screenRect) > 0 && RectHeight(screenRect) > 0;
        ::SetWindowPos(m_hwnd, nullptr, screenRect.left, screenRect.top, RectWidth(screenRect), RectHeight(screenRect),
                       SWP_NOZORDER | SWP_NOACTIVATE | (sized ? 0 : SWP_NOSIZE));
    }
    m_placing = false;
}

void CWin32Window::SetTitle(const std::string& title)
{
    m_title = title;
    if (m_hwnd != nullptr)
        ::SetWindowTextW(m_hwnd, WideFromUtf8(title).c_str());
}

void CWin32Window::SetIconPng(std::span<const unsigned char> png)
{
    IconHolder icon = IconFromPng(png);
    if (!icon || m_hwnd == nullptr)
        return;
    ::SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.get()));
    ::SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
    m_icon = std::move(icon);  // the one shown before goes now that it is replaced
}

void CWin32Window::UpdateLayered(cairo_surface_t* argb32)
{
    if (m_hwnd == nullptr || argb32 == nullptr || cairo_surface_get_type(argb32) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const int width = cairo_image_surface_get_width(argb32);
    const int height = cairo_image_surface_get_height(argb32);
    if (width <= 0 || height <= 0)
        return;
    if (!m_layered) {
        m_layered = true;
        ::SetWindowLongPtrW(m_hwnd, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    }
    // cairo's ARGB32 is premultiplied BGRA in memory: what a top-down 32-bit DIB section holds
    // for a per-pixel-alpha update.
    if (!m_layeredBuffer || cairo_image_surface_get_width(m_layeredBuffer.get()) != width ||
        cairo_image_surface_get_height(m_layeredBuffer.get()) != height)
        m_layeredBuffer.reset(cairo_win32_surface_create_with_dib(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(m_layeredBuffer.get()) != CAIRO_STATUS_SUCCESS) {
        m_layeredBuffer.reset();
        return;
    }
    {
        const ContextHolder cr(cairo_create(m_layeredBuffer.get()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.get(), argb32, 0, 0);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(m_layeredBuffer.get());
    POINT origin{0, 0};
    ::SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    m_placing = true;
    ::UpdateLayeredWindow(m_hwnd, nullptr, nullptr, &size, cairo_win32_surface_get_dc(m_layeredBuffer.get()), &origin, 0,
                          &blend, ULW_ALPHA);
    m_placing = false;
    NoteDrawn();
}

void CWin32Window::NoteDrawn()
{
    if (!m_drawn) {
        m_drawn = true;
        TraceStartup("drawn:" + m_title);
    }
}

void CWin32Window::Invalidate(const RECT* rect)
{
    if (m_hwnd != nullptr && !m_layered)
        ::InvalidateRect(m_hwnd, rect, FALSE);
}

void CWin32Window::BeginDrag(int hitTest, std::optional<POINT> from)
{
    WPARAM command = 0;
    if (hitTest == HTCAPTION)
        command = SC_MOVE | HTCAPTION;
    else if (hitTest >= HTLEFT && hitTest <= HTBOTTOMRIGHT)
        command = SC_SIZE | static_cast<WPARAM>(hitTest - HTLEFT + WMSZ_LEFT);
    else
        return;
    if (m_hwnd == nullptr)
        return;
    POINT now{};
    ::GetCursorPos(&now);
    // The system's move follows the pointer from where it is now; a drag that begins once the
    // pressed pointer has moved first takes up the travel since the press, or the window would
    // lag the pointer by it.
    if (from && hitTest == HTCAPTION && (from->x != now.x || from->y != now.y)) {
        RECT at{};
        ::GetWindowRect(m_hwnd, &at);
        ::SetWindowPos(m_hwnd, nullptr, at.left + now.x - from->x, at.top + now.y - from->y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::ReleaseCapture();
    ::SendMessageW(m_hwnd, WM_SYSCOMMAND, command, MAKELPARAM(now.x, now.y));
}

void CWin32Window::SetMinTrackSize(SIZE size)
{
    m_minTrack = size;
}

void CWin32Window::SetCursor(Cursor cursor)
{
    m_cursor = ::LoadCursorW(nullptr, SystemCursor(cursor));
    POINT at{};
    ::GetCursorPos(&at);
    if (m_hwnd != nullptr && (::GetCapture() == m_hwnd || ::WindowFromPoint(at) == m_hwnd))
        ::SetCursor(m_cursor);
}

void CWin32Window::Activate()
{
    if (m_hwnd == nullptr)
        return;
    ::SetForegroundWindow(m_hwnd);
    if (!m_noActivate)
        ::SetFocus(m_hwnd);
}

void CWin32Window::ReleaseCapture()
{
    if (m_hwnd != nullptr && ::GetCapture() == m_hwnd)
        ::ReleaseCapture();
}

void CWin32Window::SetOwner(INativeWindow* owner)
{
    const auto* ownerWindow = dynamic_cast<const CWin32Window*>(owner);
    ApplyOwner(ownerWindow != nullptr ? ownerWindow->Handle() : nullptr);
}

void CWin32Window::ApplyOwner(HWND ownerHandle)
{
    if (m_hwnd != nullptr)
        ::SetWindowLongPtrW(m_hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerHandle));
}

}  // namespace velmoor
