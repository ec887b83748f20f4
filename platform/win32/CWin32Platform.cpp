#include "platform/win32/CWin32Platform.h"

#include <shellapi.h>

#include <algorithm>

#include "platform/CWnd.h"
#include "platform/win32/CWin32TrayIcon.h"
#include "platform/win32/CWin32Window.h"
#include "platform/win32/MessageBoxStyle.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/web/BrowserControl.h"

namespace velmoor {

namespace {

constexpr const wchar_t* kServiceClass = L"VelmoorService";
// Posted to the service window when work is queued for the user-interface thread.
constexpr UINT kWakeMessage = WM_APP + 1;
// The system's hot-key ids for applications end below this.
constexpr int kLastHotKeyId = 0xBFFF;
// Class name of the system's dialog windows, message boxes among them.
constexpr const wchar_t* kDialogClass = L"#32770";

// Takes the program's other windows' input while a modal dialog runs, and gives it back after.
class CModalScope {
public:
    explicit CModalScope(HWND modal)
    {
        if (modal == nullptr)
            return;
        m_modal = modal;
        ::EnumThreadWindows(::GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(this));
        ::SetForegroundWindow(modal);
    }
    ~CModalScope()
    {
        for (const HWND hwnd : m_disabled) {
            if (::IsWindow(hwnd))
                ::EnableWindow(hwnd, TRUE);
        }
    }
    CModalScope(const CModalScope&) = delete;
    CModalScope& operator=(const CModalScope&) = delete;

private:
    static BOOL CALLBACK DisableOther(HWND hwnd, LPARAM self)
    {
        auto* me = reinterpret_cast<CModalScope*>(self);
        if (hwnd != me->m_modal && CWin32Window::FromNative(hwnd) != nullptr && ::IsWindowEnabled(hwnd) &&
            ::GetWindow(hwnd, GW_OWNER) != me->m_modal) {
            ::EnableWindow(hwnd, FALSE);
            me->m_disabled.push_back(hwnd);
        }
        return TRUE;
    }

    HWND m_modal = nullptr;
    std::vector<HWND> m_disabled;
};

struct BoxSearch {
    HWND owner;
    std::vector<HWND> boxes;
};

BOOL CALLBACK CollectOwnedBoxes(HWND hwnd, LPARAM data)
{
    auto* search = reinterpret_cast<BoxSearch*>(data);
    wchar_t name[sizeof("#32770") + 1] = {};
    if (::GetClassNameW(hwnd, name, static_cast<int>(std::size(name))) > 0 && std::wstring_view(name) == kDialogClass &&
        ::GetWindow(hwnd, GW_OWNER) == search->owner)
        search->boxes.push_back(hwnd);
    return TRUE;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<MonitorInfo>*>(data)->push_back(
            {info.rcMonitor, info.rcWork, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}

}  // namespace

std::unique_ptr<CPlatform> CWin32Platform::Create()
{
    // The browser control needs the thread as OLE's single-threaded apartment before anything
    // else here uses COM; without it the views only say that pages cannot be shown.
    InitializeBrowserControlThread();
    if (!EnsureWindowClass(kServiceClass, ServiceProcedure, 0))
        return nullptr;
    std::unique_ptr<CWin32Platform> platform(new CWin32Platform());
    platform->m_service.reset(CreateServiceWindow(kServiceClass, platform.get()));
    if (!platform->m_service)
        return nullptr;
    return platform;
}

CWin32Platform::CWin32Platform() = default;

CWin32Platform::~CWin32Platform()
{
    if (!m_service)
        return;
    for (const auto& [id, task] : m_delayedTasks)
        ::KillTimer(m_service.get(), id);
    for (const HotKey& key : m_hotKeys)
        ::UnregisterHotKey(m_service.get(), key.id);
    // A wake-up still queued must not reach a backend that is gone.
    ::SetWindowLongPtrW(m_service.get(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK CWin32Platform::ServiceProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    KeepWindowObject(hwnd, message, lParam);
    auto* me = static_cast<CWin32Platform*>(WindowObject(hwnd));
    if (me == nullptr || me->m_service.get() != hwnd)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);  // its creation's own messages
    return me->OnServiceMessage(message, wParam, lParam);
}

LRESULT CWin32Platform::OnServiceMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kWakeMessage:
        m_wakePending = false;
        DrainPosted();
        return 0;
    case WM_TIMER:
        RunDelayedTask(static_cast<unsigned>(wParam));
        return 0;
    case WM_HOTKEY: {
        const auto key = std::find_if(m_hotKeys.begin(), m_hotKeys.end(),
                                      [wParam](const HotKey& k) { return k.id == static_cast<int>(wParam); });
        if (key != m_hotKeys.end())
            NotifyHotKey(key->modifiers, key->vk);
        return 0;
    }
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The process may end as soon as this returns: the program closes in orderly fashion now.
        if (wParam != FALSE && m_watchingSessionEnd)
            NotifySessionEnd();
        return 0;
    default:
        return ::DefWindowProcW(m_service.get(), message, wParam, lParam);
    }
}

std::unique_ptr<INativeWindow> CWin32Platform::CreateNativeWindow(CWnd& wnd, const WindowParams& params)
{
    return CWin32Window::Create(wnd, params);
}

std::unique_ptr<IWebView> CWin32Platform::CreateWebView(CWnd& parent, const WebViewParams& params)
{
    auto* window = dynamic_cast<CWin32Window*>(parent.Native());
    if (window == nullptr || window->Handle() == nullptr)
        return nullptr;
    return CreateBrowserControlView(window->Handle(), params);
}

void CWin32Platform::ClearWebsiteData(std::function<void()> done)
{
    ClearBrowserControlData(std::move(done));
}

bool CWin32Platform::TakenBeforeChild(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    if (msg.hwnd == nullptr || CWin32Window::FromNative(msg.hwnd) != nullptr)
        return false;  // the program window's own procedure hands it over
    CWin32Window* holder = CWin32Window::FromNative(::GetAncestor(msg.hwnd, GA_ROOT));
    return holder != nullptr && holder->OfferKey(msg);
}

void CWin32Platform::RunLoop(CWnd* modal, const std::function<bool()>& ended)
{
    auto* window = modal != nullptr ? dynamic_cast<CWin32Window*>(modal->Native()) : nullptr;
    const CModalScope scope(window != nullptr ? window->Handle() : nullptr);
    while (!ended()) {
        MSG msg{};
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1)
            return;
        if (got == 0) {
            // Someone asked the thread's loops to end: the program ends as if asked itself.
            QuitMessageLoop(static_cast<int>(msg.wParam));
            return;
        }
        if (TakenBeforeChild(msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void CWin32Platform::WakeUp()
{
    if (!m_wakePending.exchange(true))
        ::PostMessageW(m_service.get(), kWakeMessage, 0, 0);
}

void CWin32Platform::Watch(SystemEvent event)
{
    // Network changes go unreported, as on a backend that cannot report them: the program asks
    // for the network's state when it needs it.
    if (event == SystemEvent::SessionEnd)
        m_watchingSessionEnd = true;
}

bool CWin32Platform::GrabHotKey(UINT modifiers, UINT vk, bool grab)
{
    const auto key = std::find_if(m_hotKeys.begin(), m_hotKeys.end(),
                                  [&](const HotKey& k) { return k.modifiers == modifiers && k.vk == vk; });
    if (!grab) {
        if (key == m_hotKeys.end())
            return false;
        const bool released = ::UnregisterHotKey(m_service.get(), key->id) != FALSE;
        m_hotKeys.erase(key);
        return released;
    }
    if (key != m_hotKeys.end())
        return false;
    const int id = m_nextHotKeyId;
    // Held down, a key repeats; the program wants one press.
    if (!::RegisterHotKey(m_service.get(), id, modifiers | MOD_NOREPEAT, vk))
        return false;
    m_nextHotKeyId = m_nextHotKeyId == kLastHotKeyId ? 1 : m_nextHotKeyId + 1;
    m_hotKeys.push_back({modifiers, vk, id});
    return true;
}

void CWin32Platform::ScheduleDelayedTask(unsigned id, UINT delayMs, std::function<void()> task)
{
    m_delayedTasks[id] = std::move(task);
    ::SetTimer(m_service.get(), id, delayMs, nullptr);
}

void CWin32Platform::RunDelayedTask(unsigned id)
{
    ::KillTimer(m_service.get(), id);
    const auto it = m_delayedTasks.find(id);
    if (it == m_delayedTasks.end())
        return;
    const std::function<void()> task = std::move(it->second);
    m_delayedTasks.erase(it);
    task();
}

void CWin32Platform::CancelDelayedTask(unsigned id)
{
    if (m_delayedTasks.erase(id) != 0)
        ::KillTimer(m_service.get(), id);
}

HWND CWin32Platform::NativeHandleOf(HWND hwnd) const
{
    const CWnd* wnd = FromHandle(hwnd);
    const auto* window = wnd != nullptr ? dynamic_cast<const CWin32Window*>(wnd->Native()) : nullptr;
    return window != nullptr ? window->Handle() : nullptr;
}

int CWin32Platform::ShowMessageBox(const std::string& text, const std::string& caption, UINT type, HWND owner)
{
    const HWND nativeOwner = NativeHandleOf(owner);
    m_openBoxes.push_back({owner, nativeOwner});
    // Without an owner the box still holds off the input of every window of the program.
    const UINT style = NativeMessageBoxStyle(type) | (nativeOwner == nullptr ? MB_TASKMODAL : 0);
    const int answer = ::MessageBoxW(nativeOwner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), style);
    m_openBoxes.pop_back();
    return FrameworkAnswer(type, answer);
}

void CWin32Platform::ShowOwnedPopups(HWND owner, bool show)
{
    const auto open = std::find_if(m_openBoxes.begin(), m_openBoxes.end(), [owner](const OpenBox& box) { return box.owner == owner; });
    if (open == m_openBoxes.end() || open->nativeOwner == nullptr)
        return;
    BoxSearch search{open->nativeOwner, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectOwnedBoxes, reinterpret_cast<LPARAM>(&search));
    for (const HWND box : search.boxes) {
        ::ShowWindow(box, show ? SW_SHOW : SW_HIDE);
        if (show)
            ::SetForegroundWindow(box);  // it waits for an answer: the keyboard is its
    }
}

bool CWin32Platform::OpenWebAddress(const std::string& url)
{
    // ShellExecuteW answers a number above this on success.
    constexpr INT_PTR kLastShellError = 32;
    const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", WideFromUtf8(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > kLastShellError;
}

std::vector<MonitorInfo> CWin32Platform::Monitors()
{
    std::vector<MonitorInfo> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

std::unique_ptr<CTrayIcon> CWin32Platform::CreateTrayIcon(const TrayIconParams& params)
{
    return CWin32TrayIcon::Create(params);
}

}  // namespace velmoor
