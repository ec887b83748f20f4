#pragma once
#include <deque>
#include <functional>

#include "platform/WinTypes.h"

namespace velmoor {

// The child window a web view lives in, inside the program window: the engine's control is
// placed in it, an engine-less view draws in it, and work that must not run inside an engine
// callback waits in its queue. Destroyed with the object, so a queued task never outlives it.
class CViewWindow {
public:
    CViewWindow() = default;
    ~CViewWindow();
    CViewWindow(const CViewWindow&) = delete;
    CViewWindow& operator=(const CViewWindow&) = delete;

    // False when the window could not be created.
    bool Create(HWND parent, const RECT& rect, UINT id);
    HWND Handle() const { return m_window; }

    void SetBounds(const RECT& rect);
    void SetVisible(bool visible);
    // Runs `task` from the thread's message loop, after the current callback has returned. A task
    // may destroy this window.
    void PostTask(std::function<void()> task);
    // Draws the window's area; without a painter it is white.
    void SetPainter(std::function<void(HDC, const RECT&)> painter) { m_painter = std::move(painter); }
    // Called when the window gets the keyboard focus.
    void SetFocusHandler(std::function<void()> handler) { m_onFocus = std::move(handler); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void RunNextTask();
    void Paint();

    HWND m_window = nullptr;
    std::deque<std::function<void()>> m_tasks;
    std::function<void(HDC, const RECT&)> m_painter;
    std::function<void()> m_onFocus;
};

}  // namespace velmoor
