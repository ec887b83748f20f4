/*
 * Registers window classes and ties each of our windows to its object through GWLP_USERDATA; until
 * KeepWindowObject has seen WM_NCCREATE, WindowObject returns null.
 */
#include "platform/win32/WindowClass.h"

namespace velmoor {

bool EnsureWindowClass(const wchar_t* name, WNDPROC procedure, UINT classStyle)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // A class already registered keeps its own procedure and style; those passed here are then
    // ignored.
    if (::GetClassInfoExW(instance, name, &existing))
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    // A class registered between the check and this call still counts as success.
    return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateServiceWindow(const wchar_t* name, void* self)
{
    // No size and no parent, and WS_EX_TOOLWINDOW keeps it off the task bar; `self` arrives in
    // WM_NCCREATE as lpCreateParams.
    return ::CreateWindowExW(WS_EX_TOOLWINDOW, name, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), self);
}

void* WindowObject(HWND hwnd)
{
    return reinterpret_cast<void*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void KeepWindowObject(HWND hwnd, UINT message, LPARAM lParam)
{
    if (message != WM_NCCREATE)
        return;
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

}  // namespace velmoor
