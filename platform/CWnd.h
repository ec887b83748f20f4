#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/CPlatform.h"
#include "platform/CloseKeys.h"
#include "platform/INativeWindow.h"
#include "platform/WinTypes.h"

namespace velmoor {

class CToolTipWnd;

// A window: the program's own small stand-in for the framework window class. Messages arrive at
// WindowProc, which hands the usual ones to the virtual handlers below (the message map);
// subclasses override WindowProc for their own messages. Handlers' base versions do the default
// processing (OnClose destroys the window, OnSysCommand drags, minimises, maximises ...).
class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    bool IsWindow() const { return m_hWnd != kNoWindow; }
    static CWnd* FromHandle(HWND hwnd);

    BOOL CreateEx(DWORD exStyle, const std::string& windowName, DWORD style, const RECT& rect,
                  HWND owner, UINT id);
    BOOL DestroyWindow();

    // Returns whether the window was visible before. Sends WM_SHOWWINDOW when the visibility
    // changes, before the change, as the window system does.
    BOOL ShowWindow(int showCommand);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void UpdateWindow() {}
    void SetWindowTitle(const std::string& text);
    std::string GetWindowTitle() const { return m_text; }
    void GetWindowRect(RECT& rect) const { rect = m_rect; }
    void GetClientRect(RECT& rect) const { rect = {0, 0, RectWidth(m_rect), RectHeight(m_rect)}; }
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    DWORD GetExStyle() const { return m_exStyle; }
    void ModifyStyleEx(DWORD remove, DWORD add) { m_exStyle = (m_exStyle & ~remove) | add; }
    HWND GetOwner() const { return m_owner; }
    // Makes the window ride on `parent` as a child window does: it hides, shows, minimises and
    // moves with it, keeping its offset (inside the work area). Returns the previous parent.
    CWnd* SetParent(CWnd* parent);
    CWnd* GetParent() const;
    // When the window was last shown or brought forward: owned windows come back in this order.
    std::uint64_t StackStamp() const { return m_stackStamp; }
    UINT GetDlgCtrlID() const { return m_id; }

    LRESULT SendMsg(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMsg(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT SetTimer(UINT id, UINT elapseMs);
    BOOL KillTimer(UINT id);

    void SetForegroundWindow();
    void SetFocus();
    void Invalidate();
    void InvalidateRect(const RECT* rect);
    void SetCursor(Cursor cursor);
    void ReleaseCapture();
    // TrackMouseEvent(TME_LEAVE): one WM_MOUSELEAVE when the pointer next leaves the window.
    void TrackMouseLeave() { m_trackingLeave = true; }
    // The window's tool tip, drawn by the framework; it leaves the screen with the window.
    void ShowToolTip(const std::string& text, POINT screenPoint);
    void HideToolTip();
    // Null until a tool tip was first shown.
    const CToolTipWnd* ToolTip() const;
    POINT ScreenToClient(POINT screen) const { return {screen.x - m_rect.left, screen.y - m_rect.top}; }
    POINT ClientToScreen(POINT client) const { return {client.x + m_rect.left, client.y + m_rect.top}; }
    void SetIconPng(std::span<const unsigned char> png);
    // Pushes a whole-window picture with per-pixel alpha (the layered-window update).
    void UpdateLayeredWindow(cairo_surface_t* argb32);

    // Applies the window's close-key rules to a key message; true when they took it. The
    // platform's dispatch does this before PreTranslateMessage.
    bool ApplyCloseKeys(const MSG& msg);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Backend reports: the window manager or the user moved, resized, or closed the window.
    void OnNativeBoundsChanged(const RECT& screenRect);
    // Backend report: the window became visible or hidden by the window system (minimise ...).
    void OnNativeStateChanged();
    // Backend report: the pointer left the window.
    void OnNativeMouseLeave();
    INativeWindow* Native() const { return m_native.get(); }

protected:
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    // `cr` draws into the window's off-screen buffer, which the backend copies in one step.
    virtual void OnPaint(cairo_t* cr) {}
    virtual BOOL OnEraseBkgnd() { return TRUE; }
    virtual void OnMouseMove(UINT flags, POINT point) {}
    virtual void OnLButtonDown(UINT flags, POINT point) {}
    virtual void OnLButtonUp(UINT flags, POINT point) {}
    virtual void OnLButtonDblClk(UINT flags, POINT point) {}
    virtual void OnRButtonDown(UINT flags, POINT point) {}
    virtual void OnRButtonUp(UINT flags, POINT point) {}
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags) {}
    virtual void OnTimer(UINT id) {}
    virtual void OnClose() { DestroyWindow(); }
    // What Escape and Alt+F4 do here; by default they go on like other keys.
    virtual CloseKeys CloseKeyRules() const { return {}; }
    // A close key whose rule is KeyRule::Close.
    virtual void OnCloseKey() {}
    virtual void OnMove(int x, int y) {}
    virtual void OnSize(UINT type, int cx, int cy) {}
    virtual void OnShowWindow(BOOL show, UINT status) {}
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam) { return FALSE; }
    virtual void OnHotKey(UINT id, UINT modifiers, UINT vk) {}
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    virtual void OnMouseLeave() {}
    // Hit test of a screen point: HTCLIENT, or where on the frame it is (HTLEFT ...).
    virtual LRESULT OnNcHitTest(POINT screen) { return HTCLIENT; }
    // True when the handler set the cursor.
    virtual BOOL OnSetCursor(int hitTest, UINT message) { return FALSE; }
    virtual void OnNcLButtonDown(int hitTest, POINT screen) {}
    virtual void OnNcLButtonUp(int hitTest, POINT screen) {}
    virtual void OnGetMinMaxInfo(MINMAXINFO* info) {}
    // Last call on a window object after its window is gone; self-deleting windows delete here.
    virtual void PostNcDestroy() {}

private:
    BOOL ApplyShow(int showCommand);
    bool OwnerShown() const;
    std::vector<CWnd*> OwnedWindows() const;
    void HideOwnedWindows();
    void ShowOwnedWindows();
    void DestroyOwnedWindows();
    void FollowOwner(const RECT& ownerRect);
    void ApplyBounds(const RECT& rect, bool tellBackend);
    void Maximise();
    void Restore();

    HWND m_hWnd = kNoWindow;
    HWND m_owner = kNoWindow;
    UINT m_id = 0;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    RECT m_rect{};
    std::string m_text;
    bool m_visible = false;
    bool m_zoomed = false;
    bool m_trackingLeave = false;
    RECT m_restoreRect{};  // where a restore puts a maximised window
    bool m_ridesOnParent = false;
    bool m_hiddenWithOwner = false;  // hidden because its owner went; comes back with it
    bool m_wasIconic = false;
    bool m_following = false;        // moving with its parent: its offset stays as it was
    POINT m_offsetFromParent{};
    std::uint64_t m_stackStamp = 0;
    std::unique_ptr<INativeWindow> m_native;
    std::unique_ptr<CToolTipWnd> m_toolTip;
};

}  // namespace velmoor
