/*
 * Mirrors a Win32-style window over a backend's native window. CreateEx makes the native window,
 * registers a handle with the platform and sends the creation messages. From then on SendMsg
 * delivers messages synchronously through WindowProc to the virtual On* handlers. Visibility, zoom
 * and minimised state are kept here rather than asked of the backend. Owned windows hide and show
 * with their owner, and a window given a parent follows its moves at a stored offset. Because any
 * handler may destroy the window, many steps re-check m_hWnd after sending a message.
 */
#include "platform/CWnd.h"

#include <algorithm>
#include <optional>

#include "platform/CToolTipWnd.h"

namespace velmoor {

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // A window object that dies with its window still up takes the window along, without the
    // handlers of a class that is already gone.
    m_toolTip.reset();
    if (m_hWnd != kNoWindow) {
        // Timers and the handle registration go before the native window, so the platform keeps no
        // route to this object once it is gone.
        Platform().KillTimers(m_hWnd);
        Platform().Unregister(m_hWnd);
        m_native.reset();
        m_hWnd = kNoWindow;
    }
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    return Platform().FromHandle(hwnd);
}

BOOL CWnd::CreateEx(DWORD exStyle, const std::string& windowName, DWORD style, const RECT& rect,
                    HWND owner, UINT id)
{
    // An object holds at most one window; a second CreateEx fails and leaves the first untouched.
    if (m_hWnd != kNoWindow)
        return FALSE;
    m_exStyle = exStyle;
    m_style = style;
    m_owner = owner;
    m_id = id;
    m_text = windowName;
    m_rect = rect;
    WindowParams params{style, exStyle, windowName, rect, owner, id};
    m_native = Platform().CreateNativeWindow(*this, params);
    if (!m_native)
        return FALSE;
    // SendMsg does nothing while m_hWnd is kNoWindow, so the creation messages below can reach
    // WindowProc only after registration.
    m_hWnd = Platform().Register(*this);
    // A handler returning -1 from OnCreate vetoes creation: the window is destroyed again and
    // CreateEx fails.
    if (SendMsg(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // An OnCreate handler may have destroyed the window itself.
    if (m_hWnd == kNoWindow)
        return FALSE;
    MINMAXINFO limits{};
    SendMsg(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // Only a positive minimum is passed on; a limit of zero in both directions leaves the
    // backend's default.
    if (m_native && (limits.ptMinTrackSize.x > 0 || limits.ptMinTrackSize.y > 0))
        m_native->SetMinTrackSize({limits.ptMinTrackSize.x, limits.ptMinTrackSize.y});
    // Handlers learn the initial size and position once, as if the window had just been placed.
    SendMsg(WM_SIZE, SIZE_RESTORED, MakeLParam(RectWidth(m_rect), RectHeight(m_rect)));
    SendMsg(WM_MOVE, 0, MakeLParam(m_rect.left, m_rect.top));
    // WS_VISIBLE shows the window only after the first size and move messages have run, and only
    // if their handlers left it alive.
    if (m_hWnd != kNoWindow && (style & WS_VISIBLE) != 0)
        ShowWindow(SW_SHOW);
    return m_hWnd != kNoWindow;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == kNoWindow)
        return FALSE;
    const HWND h = m_hWnd;
    // Owned windows go first, as the window system takes them along: none outlives its owner
    // on the screen.
    DestroyOwnedWindows();
    // Destroying an owned window can, through its handlers, destroy this one too; then nothing is
    // left to do.
    if (m_hWnd == kNoWindow)
        return TRUE;
    SendMsg(WM_DESTROY);
    Platform().KillTimers(h);
    // Read before the handle is unregistered; destroying the main window ends the message loop
    // with exit code 0.
    const bool wasMain = Platform().MainWindow() == h;
    Platform().Unregister(h);
    m_hWnd = kNoWindow;
    m_visible = false;
    m_native.reset();
    if (wasMain)
        Platform().QuitMessageLoop(0);
    PostNcDestroy();  // may delete this
    return TRUE;
}

namespace {
bool HidesOwnedWindows(int showCommand)
{
    return showCommand == SW_HIDE || showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED;
}
}  // namespace

BOOL CWnd::ShowWindow(int showCommand)
{
    if (m_hWnd == kNoWindow)
        return FALSE;
    // The program's own word on a window outweighs what its owner did to it.
    m_hiddenWithOwner = false;
    // For example, a child told SW_SHOW while its parent is hidden or minimised hides itself if
    // needed and returns FALSE. It is marked so that ShowOwnedWindows brings it up when the parent
    // appears. Hide and minimise commands always pass.
    if (m_ridesOnParent && !HidesOwnedWindows(showCommand) && !OwnerShown()) {
        // A child never shows without its parent; it appears when the parent does.
        if (m_visible)
            ApplyShow(SW_HIDE);
        m_hiddenWithOwner = true;
        return FALSE;
    }
    return ApplyShow(showCommand);
}

BOOL CWnd::ApplyShow(int showCommand)
{
    // Returns the previous visibility, as ShowWindow does.
    const bool wasVisible = m_visible;
    const bool show = showCommand != SW_HIDE;
    if (HidesOwnedWindows(showCommand))
        HideOwnedWindows();
    // WM_SHOWWINDOW goes out only on a real change. Its handler may destroy the window, so the new
    // state is stored only if the handle survived.
    if (show != wasVisible) {
        SendMsg(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (m_hWnd == kNoWindow)
            return wasVisible;
        m_visible = show;
    }
    // The backend receives every command, even one that leaves visibility unchanged, such as
    // maximising a visible window.
    m_native->Show(showCommand);
    if (showCommand == SW_MAXIMIZE)
        Maximise();
    else if (showCommand == SW_RESTORE)
        Restore();
    m_wasIconic = showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED;
    if (show && !m_wasIconic) {
        // Each show that leaves the window up takes a later stamp, which ShowOwnedWindows uses to
        // restore the stacking order.
        m_stackStamp = Platform().NextStackStamp();
        ShowOwnedWindows();
    }
    return wasVisible;
}

bool CWnd::OwnerShown() const
{
    const CWnd* owner = FromHandle(m_owner);
    // An owner that is no longer registered counts as not shown.
    return owner != nullptr && owner->IsWindowVisible() && !owner->m_wasIconic;
}

std::vector<CWnd*> CWnd::OwnedWindows() const
{
    return m_hWnd == kNoWindow ? std::vector<CWnd*>{} : Platform().OwnedWindows(m_hWnd);
}

void CWnd::HideOwnedWindows()
{
    // Hidden as the program's own doing, so it does not come back with the owner.
    HideToolTip();
    // Only visible owned windows are marked; one already hidden stays hidden when the owner comes
    // back.
    for (CWnd* owned : OwnedWindows()) {
        if (!owned->IsWindowVisible())
            continue;
        owned->ApplyShow(SW_HIDE);
        owned->m_hiddenWithOwner = true;
    }
    Platform().ShowOwnedPopups(m_hWnd, false);
}

// Back in the order they were stacked, so the one on top before is on top again.
void CWnd::ShowOwnedWindows()
{
    std::vector<CWnd*> owned = OwnedWindows();
    // Shown oldest first: with stamps 5 and 9, the window stamped 5 is shown first and then 9, so
    // 9 ends on top again. Each ApplyShow hands out fresh stamps in that same order.
    std::stable_sort(owned.begin(), owned.end(),
                     [](const CWnd* a, const CWnd* b) { return a->StackStamp() < b->StackStamp(); });
    const HWND self = m_hWnd;
    for (CWnd* window : owned) {
        const HWND h = window->GetSafeHwnd();
        if (FromHandle(h) != window || !window->m_hiddenWithOwner)
            continue;  // gone, or hidden by the program itself
        window->m_hiddenWithOwner = false;
        window->ApplyShow(SW_SHOW);
    }
    // Handlers run in the loop may have destroyed this window; self was read before the loop.
    if (FromHandle(self) == this)
        Platform().ShowOwnedPopups(self, true);
}

void CWnd::DestroyOwnedWindows()
{
    // Handles are collected first and each is looked up again, since destroying one window may
    // delete it or change the owned list.
    std::vector<HWND> handles;
    for (const CWnd* owned : OwnedWindows())
        handles.push_back(owned->GetSafeHwnd());
    for (const HWND h : handles) {
        if (CWnd* owned = FromHandle(h))
            owned->DestroyWindow();  // may delete it
    }
}

CWnd* CWnd::SetParent(CWnd* parent)
{
    CWnd* previous = GetParent();
    // A null parent, or one without a window, detaches the window: it has no owner and follows
    // nothing.
    m_ridesOnParent = parent != nullptr && parent->IsWindow();
    m_owner = m_ridesOnParent ? parent->GetSafeHwnd() : kNoWindow;
    if (m_native)
        m_native->SetOwner(m_ridesOnParent ? parent->Native() : nullptr);
    if (m_ridesOnParent) {
        RECT at{};
        parent->GetWindowRect(at);
        // The offset is in screen coordinates: a child at (300,200) with its parent at (100,50)
        // keeps (200,150).
        m_offsetFromParent = {m_rect.left - at.left, m_rect.top - at.top};
    }
    return previous;
}

CWnd* CWnd::GetParent() const
{
    return m_ridesOnParent ? FromHandle(m_owner) : nullptr;
}

// Where the parent's move takes the child: the same offset from it, but never off the work area
// of the parent's monitor, so the child stays within reach.
void CWnd::FollowOwner(const RECT& ownerRect)
{
    const RECT work = Platform().MonitorFromRect(ownerRect).workArea;
    const int width = RectWidth(m_rect);
    const int height = RectHeight(m_rect);
    // For example, with a work area from 0 to 1920, a 400-wide child, an owner at 1700 and an
    // offset of 200, the 1900 is clamped to 1520. The max is taken last, so a child wider than the
    // work area keeps its left edge on screen.
    const int x = std::max(work.left, std::min(ownerRect.left + m_offsetFromParent.x, work.right - width));
    const int y = std::max(work.top, std::min(ownerRect.top + m_offsetFromParent.y, work.bottom - height));
    // Set so that ApplyBounds does not recompute the offset from a clamped position; the child
    // returns to its offset when the parent moves back.
    m_following = true;
    ApplyBounds({x, y, x + width, y + height}, true);
    m_following = false;
}

// Maximising is the program's own: the window covers the work area of its monitor, so panels
// and task bars stay visible, and the same happens with any window manager or none.
void CWnd::Maximise()
{
    // The restore rectangle is saved only on the first maximise, so repeating SW_MAXIMIZE keeps
    // the size from before.
    if (!m_zoomed) {
        m_restoreRect = m_rect;
        m_zoomed = true;
    }
    ApplyBounds(Platform().MonitorFromRect(m_rect).workArea, true);
}

void CWnd::Restore()
{
    // While the backend reports the window minimised, the zoom and the maximised bounds are kept.
    if (!m_zoomed || m_native->GetState().iconic)
        return;
    m_zoomed = false;
    ApplyBounds(m_restoreRect, true);
}

BOOL CWnd::IsWindowVisible() const
{
    return m_hWnd != kNoWindow && m_visible;
}

BOOL CWnd::IsIconic() const
{
    return m_hWnd != kNoWindow && m_native->GetState().iconic;
}

BOOL CWnd::IsZoomed() const
{
    // Either this object's own maximise or the backend's zoomed state makes the window count as
    // zoomed.
    return m_hWnd != kNoWindow && (m_zoomed || m_native->GetState().zoomed);
}

void CWnd::SetWindowTitle(const std::string& text)
{
    m_text = text;
    if (m_native)
        m_native->SetTitle(text);
}

BOOL CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    if (m_hWnd == kNoWindow)
        return FALSE;
    ApplyBounds({x, y, x + width, y + height}, true);
    if (repaint && m_native)
        m_native->Invalidate(nullptr);
    return TRUE;
}

void CWnd::ApplyBounds(const RECT& rect, bool tellBackend)
{
    // Width and height decide whether the window was sized, so a pure move sends only WM_MOVE.
    const bool moved = rect.left != m_rect.left || rect.top != m_rect.top;
    const bool sized = RectWidth(rect) != RectWidth(m_rect) || RectHeight(rect) != RectHeight(m_rect);
    m_rect = rect;
    // tellBackend is false when the change came from the backend, so the change is not echoed back
    // to it.
    if (tellBackend && m_native)
        m_native->SetBounds(rect);
    // A child moved directly, by the program or the user, takes its new position as its offset;
    // moves made while following do not.
    if (moved && m_ridesOnParent && !m_following) {
        if (const CWnd* parent = GetParent())
            m_offsetFromParent = {rect.left - parent->m_rect.left, rect.top - parent->m_rect.top};
    }
    if (moved) {
        // Following recurses: each owned window's ApplyBounds moves its own riding windows in
        // turn.
        for (CWnd* owned : OwnedWindows()) {
            if (owned->m_ridesOnParent)
                owned->FollowOwner(rect);
        }
    }
    if (sized)
        SendMsg(WM_SIZE, IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED, MakeLParam(RectWidth(rect), RectHeight(rect)));
    if (moved && m_hWnd != kNoWindow)
        SendMsg(WM_MOVE, 0, MakeLParam(rect.left, rect.top));
}

void CWnd::OnNativeBoundsChanged(const RECT& screenRect)
{
    // The rectangle already holds on screen, so it is only recorded and reported, not sent back.
    ApplyBounds(screenRect, false);
}

void CWnd::OnNativeStateChanged()
{
    // The window manager minimised or restored the window: owned windows go and come with it.
    const bool iconic = IsIconic() != FALSE;
    // Only a change while visible counts. A program's own minimise already set m_wasIconic in
    // ApplyShow, so it is not handled twice here.
    if (iconic != m_wasIconic && m_visible) {
        m_wasIconic = iconic;
        if (iconic) {
            HideOwnedWindows();
        } else {
            m_stackStamp = Platform().NextStackStamp();
            ShowOwnedWindows();
        }
        // Handlers of owned windows may have destroyed this one.
        if (m_hWnd == kNoWindow)
            return;
    }
    SendMsg(WM_SIZE, IsIconic() ? SIZE_MINIMIZED : (IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED),
                MakeLParam(RectWidth(m_rect), RectHeight(m_rect)));
}

void CWnd::OnNativeMouseLeave()
{
    // Only while a leave is tracked, and once: the flag is cleared before the message, so a second
    // notice is dropped.
    if (!m_trackingLeave)
        return;
    m_trackingLeave = false;
    SendMsg(WM_MOUSELEAVE);
}

void CWnd::ShowToolTip(const std::string& text, POINT screenPoint)
{
    // Windows without a native window get no tooltip. The tooltip is created on first use and
    // owned here; the destructor drops it before the window.
    if (!m_native)
        return;
    if (!m_toolTip)
        m_toolTip = std::make_unique<CToolTipWnd>();
    m_toolTip->Show(*this, text, screenPoint);
}

void CWnd::HideToolTip()
{
    if (m_toolTip)
        m_toolTip->Hide();
}

const CToolTipWnd* CWnd::ToolTip() const
{
    return m_toolTip.get();
}

LRESULT CWnd::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Delivered synchronously; without a window, nothing runs and the result is 0.
    if (m_hWnd == kNoWindow)
        return 0;
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd == kNoWindow)
        return FALSE;
    return Platform().Post({m_hWnd, message, wParam, lParam}) ? TRUE : FALSE;
}

UINT CWnd::SetTimer(UINT id, UINT elapseMs)
{
    if (m_hWnd == kNoWindow)
        return 0;
    Platform().SetTimer(m_hWnd, id, elapseMs);
    // Returns the caller's id, or 0 without a window.
    return id;
}

BOOL CWnd::KillTimer(UINT id)
{
    if (m_hWnd == kNoWindow)
        return FALSE;
    Platform().KillTimer(m_hWnd, id);
    return TRUE;
}

// Neither the foreground nor the focus shows a hidden window (window systems present a window
// they are asked to activate); the window system activates a window when it is shown.
void CWnd::SetForegroundWindow()
{
    if (m_native && IsWindowVisible()) {
        // Only a visible window is raised, and it takes a new stamp so its owner's later re-show
        // keeps it on top.
        m_stackStamp = Platform().NextStackStamp();
        m_native->Activate();
    }
}

void CWnd::SetFocus()
{
    if (m_native && IsWindowVisible())
        m_native->Activate();
}

void CWnd::Invalidate()
{
    InvalidateRect(nullptr);
}

void CWnd::InvalidateRect(const RECT* rect)
{
    if (m_native)
        m_native->Invalidate(rect);
}

void CWnd::SetCursor(Cursor cursor)
{
    if (m_native)
        m_native->SetCursor(cursor);
}

void CWnd::ReleaseCapture()
{
    if (m_native)
        m_native->ReleaseCapture();
}

void CWnd::SetIconPng(std::span<const unsigned char> png)
{
    if (m_native && !png.empty())
        m_native->SetIconPng(png);
}

void CWnd::UpdateLayeredWindow(cairo_surface_t* argb32)
{
    if (m_native)
        m_native->UpdateLayered(argb32);
}

bool CWnd::ApplyCloseKeys(const MSG& msg)
{
    // Escape comes as WM_KEYDOWN, while Alt+F4 arrives as WM_SYSKEYDOWN with VK_F4.
    const bool escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
    const bool closeRequest = msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4;
    if (!escape && !closeRequest)
        return false;
    const CloseKeys rules = CloseKeyRules();
    // With plainEscapeOnly, Escape pressed with any modifier is passed on untouched.
    if (escape && rules.plainEscapeOnly && Platform().KeyModifiers() != 0)
        return false;
    // Escape and the close request each follow their own rule. The result is true when the key was
    // consumed.
    switch (escape ? rules.escape : rules.closeRequest) {
    case KeyRule::PassOn: return false;
    case KeyRule::Swallow: return true;
    case KeyRule::Close: OnCloseKey(); return true;  // may destroy the window
    }
    return false;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

namespace {
POINT PointOf(LPARAM lp)
{
    return {GetXLParam(lp), GetYLParam(lp)};
}
}  // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: OnDestroy(); return 0;
    // wParam carries the cairo context to paint with.
    case WM_PAINT: OnPaint(reinterpret_cast<cairo_t*>(wParam)); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd();
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam)); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam)); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam)); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), PointOf(lParam)); return 0;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wParam), PointOf(lParam)); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), 1, 0); return 0;
    case WM_TIMER: OnTimer(static_cast<UINT>(wParam)); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_MOVE: OnMove(GetXLParam(lParam), GetYLParam(lParam)); return 0;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), GetXLParam(lParam), GetYLParam(lParam)); return 0;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return 0;
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_HOTKEY:
        // lParam is split into its low and high 16-bit words, passed in that order.
        OnHotKey(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>((lParam >> 16) & 0xFFFF));
        return 0;
    case WM_SYSCOMMAND: OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_NCHITTEST: return OnNcHitTest(PointOf(lParam));
    case WM_SETCURSOR:
        // The low word is read as signed 16 bits, so a negative hit code such as HTERROR (-2)
        // keeps its sign.
        return OnSetCursor(static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<UINT>((lParam >> 16) & 0xFFFF));
    case WM_NCLBUTTONDOWN: OnNcLButtonDown(static_cast<int>(wParam), PointOf(lParam)); return 0;
    case WM_NCLBUTTONUP: OnNcLButtonUp(static_cast<int>(wParam), PointOf(lParam)); return 0;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    // Unlisted messages go to DefaultWindowProc, which returns 0.
    default: return DefaultWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return 0;
}

namespace {
// A move or size command carries the screen point its press was at; 0 (a window that asks for
// the drag while handling the press itself) means where the pointer is.
std::optional<POINT> DragStartPoint(LPARAM lParam)
{
    if (lParam == 0)
        return std::nullopt;
    return PointOf(lParam);
}

// SC_SIZE names the edge as WMSZ_LEFT ... WMSZ_BOTTOMRIGHT, which run in the order of the hit
// codes HTLEFT ... HTBOTTOMRIGHT.
int HitTestOfSizeEdge(int edge)
{
    // WMSZ_LEFT (1) maps to HTLEFT (10) and WMSZ_BOTTOMRIGHT (8) to HTBOTTOMRIGHT (17); any other
    // edge gives HTNOWHERE.
    return edge >= WMSZ_LEFT && edge <= WMSZ_BOTTOMRIGHT ? HTLEFT + (edge - WMSZ_LEFT) : HTNOWHERE;
}
}  // namespace

void CWnd::OnSysCommand(UINT id, LPARAM lParam)
{
    // The low four bits are masked off to find the command; for SC_SIZE they name the edge.
    switch (id & 0xFFF0) {
    case SC_SIZE:
        if (m_native)
            m_native->BeginDrag(HitTestOfSizeEdge(static_cast<int>(id & 0x000F)), DragStartPoint(lParam));
        break;
    case SC_MOVE:
        if (m_native)
            m_native->BeginDrag(HTCAPTION, DragStartPoint(lParam));
        break;
    case SC_MINIMIZE: ShowWindow(SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(SW_RESTORE); break;
    // Closing goes through WM_CLOSE, so OnClose decides what happens.
    case SC_CLOSE: SendMsg(WM_CLOSE); break;
    default: break;
    }
}

}  // namespace velmoor
