/*
 * Runs a web view's child window and sends its messages to the owning object through the window's
 * user data. Tasks wait in a deque, and each posted message runs one of them. Painting goes to an
 * optional painter and focus to an optional handler. The user-data pointer is set only after
 * creation and cleared before destruction, so messages outside that span get default handling.
 */
#include "platform/win32/web/CViewWindow.h"

#include <utility>

namespace velmoor {

namespace {

constexpr wchar_t kClassName[] = L"VelmoorWebView";
// Runs the next queued task.
constexpr UINT kRunTaskMessage = WM_APP + 1;

}  // namespace

CViewWindow::~CViewWindow()
{
    if (m_window != nullptr) {
        // Cleared first, so messages sent while the window is destroyed reach DefWindowProc
        // instead of this object being torn down.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

bool CViewWindow::Create(HWND parent, const RECT& rect, UINT id)
{
    // Registers the class once per process; an existing class with this name also counts as
    // success.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered || parent == nullptr)
        return false;
    m_window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect.left,
                               rect.top, RectWidth(rect), RectHeight(rect), parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (m_window == nullptr)
        return false;
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

void CViewWindow::SetBounds(const RECT& rect)
{
    if (m_window != nullptr)
        MoveWindow(m_window, rect.left, rect.top, RectWidth(rect), RectHeight(rect), TRUE);
}

void CViewWindow::SetVisible(bool visible)
{
    // SW_SHOWNA shows the window without activating it, so focus stays where it was.
    if (m_window != nullptr)
        ShowWindow(m_window, visible ? SW_SHOWNA : SW_HIDE);
}

void CViewWindow::PostTask(std::function<void()> task)
{
    m_tasks.push_back(std::move(task));
    // Without a window the task stays queued, but no message is posted for it.
    if (m_window != nullptr)
        PostMessageW(m_window, kRunTaskMessage, 0, 0);
}

void CViewWindow::RunNextTask()
{
    if (m_tasks.empty())
        return;
    // Moved out and popped before the call, so tasks posted from inside it join the queue behind
    // it, and one message runs exactly one task.
    std::function<void()> task = std::move(m_tasks.front());
    m_tasks.pop_front();
    task();  // may destroy this object: nothing of it is touched afterwards
}

void CViewWindow::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    if (dc != nullptr && m_painter) {
        RECT client{};
        GetClientRect(m_window, &client);
        m_painter(dc, client);
    }
    EndPaint(m_window, &paint);
}

LRESULT CViewWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kRunTaskMessage: RunNextTask(); return 0;
    case WM_PAINT: Paint(); return 0;
    case WM_SETFOCUS:
        if (m_onFocus)
            m_onFocus();
        return 0;
    default: return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

LRESULT CALLBACK CViewWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CViewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}

}  // namespace velmoor
