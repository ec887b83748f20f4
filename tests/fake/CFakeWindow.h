#pragma once
#include <string>
#include <vector>

#include "platform/INativeWindow.h"

namespace velmoor {

// A window of the fake backend: a plain object that remembers what the program did to it,
// and keeps the last per-pixel-alpha picture for pixel checks.
class CFakeWindow : public INativeWindow {
public:
    explicit CFakeWindow(const RECT& bounds) : m_bounds(bounds) {}
    ~CFakeWindow() override;

    void Show(int showCommand) override;
    State GetState() const override { return {m_visible, m_iconic, m_zoomed}; }
    void SetBounds(const RECT& screenRect) override { m_bounds = screenRect; }
    void SetTitle(const std::string& title) override { m_title = title; }
    void SetIconPng(std::span<const unsigned char> png) override { m_iconBytes = png.size(); }
    void UpdateLayered(cairo_surface_t* argb32) override;
    void Invalidate(const RECT*) override { ++m_invalidations; }
    void BeginDrag(int hitTest, std::optional<POINT> from) override
    {
        if (hitTest == HTCAPTION)
            ++m_moveDrags;
        else
            m_resizeEdges.push_back(hitTest);
        m_dragFrom = from;
    }
    void SetMinTrackSize(SIZE size) override { m_minTrack = size; }
    void SetCursor(Cursor cursor) override { m_cursor = cursor; }
    void Activate() override { ++m_foregrounds; }
    void ReleaseCapture() override { ++m_captureReleases; }
    void SetOwner(INativeWindow* owner) override { m_owner = owner; }
    // The user minimises or restores the window through the window manager.
    void SetIconicByUser(bool iconic) { m_iconic = iconic; }

    // What tests look at.
    const RECT& Bounds() const { return m_bounds; }
    const std::string& Title() const { return m_title; }
    std::size_t IconBytes() const { return m_iconBytes; }
    cairo_surface_t* LayeredSurface() const { return m_layered; }
    int LayeredUpdates() const { return m_layeredUpdates; }
    int Invalidations() const { return m_invalidations; }
    int MoveDrags() const { return m_moveDrags; }
    // The edges (HTLEFT ... HTBOTTOMRIGHT) resize drags were started by, in order.
    const std::vector<int>& ResizeDrags() const { return m_resizeEdges; }
    // The point the last move or resize drag held on to.
    std::optional<POINT> DragFrom() const { return m_dragFrom; }
    SIZE MinTrackSize() const { return m_minTrack; }
    Cursor CurrentCursor() const { return m_cursor; }
    // How often the window was brought forward (or given the focus).
    int Foregrounds() const { return m_foregrounds; }
    int ShowCalls() const { return m_showCalls; }
    int LastShowCommand() const { return m_lastShow; }
    INativeWindow* Owner() const { return m_owner; }

private:
    RECT m_bounds{};
    std::string m_title;
    std::size_t m_iconBytes = 0;
    bool m_visible = false;
    bool m_iconic = false;
    bool m_zoomed = false;
    cairo_surface_t* m_layered = nullptr;
    int m_layeredUpdates = 0;
    int m_invalidations = 0;
    int m_moveDrags = 0;
    std::vector<int> m_resizeEdges;
    std::optional<POINT> m_dragFrom;
    SIZE m_minTrack{};
    int m_foregrounds = 0;
    int m_captureReleases = 0;
    int m_showCalls = 0;
    int m_lastShow = -1;
    Cursor m_cursor = Cursor::Arrow;
    INativeWindow* m_owner = nullptr;
};

}  // namespace velmoor
