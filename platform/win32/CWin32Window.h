#pragma once
#include <memory>
#include <string>

#include "platform/CPlatform.h"
#include "platform/INativeWindow.h"
#include "platform/win32/Win32Handles.h"

namespace velmoor {

class CWnd;

// A program window as a Windows window of our own class: borderless (WS_POPUP) and skinned.
// It shows either the per-pixel-alpha picture pushed by UpdateLayered (a layered window) or,
// for ordinary windows, what the program draws in WM_PAINT into an off-screen buffer copied in
// one step. The user's input goes to the framework, which does the hit testing itself.
class CWin32Window : public INativeWindow {
public:
    // Null when the system refuses the window.
    static std::unique_ptr<CWin32Window> Create(CWnd& wnd, const WindowParams& params);
    ~CWin32Window() override;
    CWin32Window(const CWin32Window&) = delete;
    CWin32Window& operator=(const CWin32Window&) = delete;

    void Show(int showCommand) override;
    State GetState() const override;
    void SetBounds(const RECT& screenRect) override;
    void SetTitle(const std::string& title) override;
    void SetIconPng(std::span<const unsigned char> png) override;
    void UpdateLayered(cairo_surface_t* argb32) override;
    void Invalidate(const RECT* rect) override;
    void BeginDrag(int hitTest, std::optional<POINT> from) override;
    void SetMinTrackSize(SIZE size) override;
    void SetCursor(Cursor cursor) override;
    void Activate() override;
    void ReleaseCapture() override;
    void SetOwner(INativeWindow* owner) override;

    // The window's Windows handle, for the web view and the tray.
    HWND Handle() const { return m_hwnd; }
    // The program window behind a Windows handle, or null for any other window.
    static CWin32Window* FromNative(HWND hwnd);
    // A key for a child window (a page): the program's windows see it first. True when taken.
    bool OfferKey(const MSG& msg);

private:
    CWin32Window(CWnd& wnd, const WindowParams& params);
    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnPointer(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnKey(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnPositionChanged();
    void OnSizeMessage(WPARAM kind);
    void FillMinMax(MINMAXINFO& info) const;
    void ApplyOwner(HWND ownerHandle);
    void NoteDrawn();  // for the start-up trace

    CWnd& m_wnd;
    HWND m_hwnd = nullptr;  // destroyed by our destructor, or by the system with an owner gone
    bool m_noActivate = false;
    bool m_layered = false;
    SurfaceHolder m_layeredBuffer;  // the DIB section the layered picture is copied into
    IconHolder m_icon;
    HCURSOR m_cursor = nullptr;
    SIZE m_minTrack{};
    RECT m_reported{};         // the bounds the framework knows
    bool m_placing = false;    // the program is moving the window itself
    bool m_trackingLeave = false;
    bool m_iconic = false;
    bool m_drawn = false;
    std::string m_title;
};

}  // namespace velmoor
