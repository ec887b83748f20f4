#include "platform/win32/CWin32TrayIcon.h"

#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "platform/win32/PngIcon.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowClass.h"

namespace velmoor {

namespace {

constexpr const wchar_t* kTrayClass = L"VelmoorTray";
// The shell's callback to the icon's window; the framework's own callback message goes to the
// owner.
constexpr UINT kShellCallback = WM_APP + 2;

// The tip in the notification data's fixed field: cut to fit, never inside a surrogate pair.
void CopyTip(const std::string& tip, wchar_t (&field)[128])
{
    std::wstring wide = WideFromUtf8(tip);
    const std::size_t room = std::size(field) - 1;
    if (wide.size() > room) {
        std::size_t keep = room;
        if (keep > 0 && wide[keep - 1] >= 0xD800 && wide[keep - 1] <= 0xDBFF)
            --keep;
        wide.resize(keep);
    }
    std::wmemcpy(field, wide.c_str(), wide.size() + 1);
}

}  // namespace

std::unique_ptr<CWin32TrayIcon> CWin32TrayIcon::Create(const TrayIconParams& params)
{
    if (!EnsureWindowClass(kTrayClass, Procedure, 0))
        return nullptr;
    std::unique_ptr<CWin32TrayIcon> icon(new CWin32TrayIcon(params));
    if (!icon->m_window)
        return nullptr;
    icon->AddToNotificationArea();
    return icon;
}

CWin32TrayIcon::CWin32TrayIcon(const TrayIconParams& params)
    : CTrayIcon(params), m_ownIcon(IconFromPng(params.iconPng)), m_taskbarCreated(::RegisterWindowMessageW(L"TaskbarCreated"))
{
    m_icon = m_ownIcon ? m_ownIcon.get() : ::LoadIconW(nullptr, IDI_APPLICATION);
    BuildMenu();
    m_window.reset(CreateServiceWindow(kTrayClass, this));
}

CWin32TrayIcon::~CWin32TrayIcon()
{
    if (m_added) {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof(data);
        data.hWnd = m_window.get();
        data.uID = Params().id;
        ::Shell_NotifyIconW(NIM_DELETE, &data);
    }
    if (m_window)
        ::SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, 0);
}

void CWin32TrayIcon::BuildMenu()
{
    m_menu.reset(::CreatePopupMenu());
    if (!m_menu)
        return;
    for (const TrayMenuItem& item : Params().menu)
        ::AppendMenuW(m_menu.get(), MF_STRING, item.command, WideFromUtf8(item.text).c_str());
}

bool CWin32TrayIcon::AddToNotificationArea()
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_window.get();
    data.uID = Params().id;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kShellCallback;
    data.hIcon = m_icon;
    CopyTip(Params().tip, data.szTip);
    // A task bar that came back may still list the icon: then it is brought up to date.
    m_added = ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE || ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
    return m_added;
}

LRESULT CALLBACK CWin32TrayIcon::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    KeepWindowObject(hwnd, message, lParam);
    auto* me = static_cast<CWin32TrayIcon*>(WindowObject(hwnd));
    if (me == nullptr || me->m_window.get() != hwnd)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);  // its creation's own messages
    return me->OnMessage(message, wParam, lParam);
}

LRESULT CWin32TrayIcon::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kShellCallback) {
        const auto gesture = static_cast<UINT>(lParam);
        if (gesture == WM_LBUTTONDOWN || gesture == WM_LBUTTONDBLCLK || gesture == WM_RBUTTONDOWN)
            ReportMouse(gesture);
        return 0;
    }
    if (message == WM_COMMAND) {
        // The menu's choice.
        ReportCommand(LOWORD(wParam));
        return 0;
    }
    if (message == m_taskbarCreated && m_taskbarCreated != 0) {
        AddToNotificationArea();
        return 0;
    }
    return ::DefWindowProcW(m_window.get(), message, wParam, lParam);
}

void CWin32TrayIcon::PopupMenu()
{
    if (!m_menu)
        return;
    POINT at{};
    ::GetCursorPos(&at);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    ::SetForegroundWindow(m_window.get());
    ::TrackPopupMenu(m_menu.get(), TPM_RIGHTBUTTON, at.x, at.y, 0, m_window.get(), nullptr);
    // The task switch the menu needs after it closes.
    ::PostMessageW(m_window.get(), WM_NULL, 0, 0);
}

}  // namespace velmoor
