#pragma once
#include "platform/WinTypes.h"

namespace velmoor {

// Registers the window class `name` of this program once per process; true when it exists.
bool EnsureWindowClass(const wchar_t* name, WNDPROC procedure, UINT classStyle);
// A hidden top-level window of the class `name` whose procedure finds `self` in its user data.
// Top-level, not message-only: broadcasts (the session's end, a restarted task bar) reach only
// top-level windows.
HWND CreateServiceWindow(const wchar_t* name, void* self);
// The object a window of ours keeps in its user data (set by the creation's WM_NCCREATE).
void* WindowObject(HWND hwnd);
// Stores the creation's object in the window's user data on WM_NCCREATE.
void KeepWindowObject(HWND hwnd, UINT message, LPARAM lParam);

}  // namespace velmoor
