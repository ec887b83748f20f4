// A plain Win32 window for the Wine desktop harness's own check: it shows at the place and size
// its command line asks for, under the title it is given, and ends when Escape is pressed or it
// is closed.
//
//   smoke_window.exe <title> <x> <y> <width> <height>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr wchar_t kClassName[] = L"VelmoorSmokeWindow";
constexpr int kArgumentCount = 6;
constexpr int kUsageExit = 2;
constexpr int kWindowExit = 3;

LRESULT CALLBACK SmokeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            ::DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The ASCII title as Windows' UTF-16 (the harness names its windows in ASCII).
std::wstring Wide(const char* text)
{
    std::wstring wide;
    for (const char* c = text; *c != '\0'; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return wide;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != kArgumentCount)
        return kUsageExit;
    const std::wstring title = Wide(argv[1]);
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const int width = std::atoi(argv[4]);
    const int height = std::atoi(argv[5]);

    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = SmokeProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    if (::RegisterClassExW(&windowClass) == 0)
        return kWindowExit;
    // A popup has no frame: its window is exactly the size asked for, as the launcher's is.
    const HWND hwnd = ::CreateWindowExW(0, kClassName, title.c_str(), WS_POPUP | WS_VISIBLE, x, y, width, height,
                                        nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr)
        return kWindowExit;
    ::UpdateWindow(hwnd);

    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
