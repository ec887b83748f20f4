#include "platform/CPlatform.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>

#include "platform/CWnd.h"

namespace velmoor {

CPlatform::CPlatform() : m_uiThread(std::this_thread::get_id()) {}

CPlatform::~CPlatform() = default;

std::unique_ptr<CPlatform>& CPlatform::Instance()
{
    static std::unique_ptr<CPlatform> instance;
    return instance;
}

void CPlatform::Install(std::unique_ptr<CPlatform> platform)
{
    std::unique_ptr<CPlatform>& current = Instance();
    // Shut down while still installed: its workers reach it through Platform() to the end.
    if (current && !current->ShutDown(kWorkerExitWait))
        (void)current.release();  // a worker still runs on it
    current = std::move(platform);
}

CPlatform& CPlatform::Get()
{
    auto& p = Instance();
    if (!p) {
        std::fputs("velmoor: no platform backend installed\n", stderr);
        std::abort();
    }
    return *p;
}

bool CPlatform::IsInstalled()
{
    return Instance() != nullptr;
}

HWND CPlatform::Register(CWnd& wnd)
{
    // The handle is only a key: a value of the handle's type no other window got in this run.
    const HWND h = reinterpret_cast<HWND>(m_nextHandle++);
    m_windows[h] = &wnd;
    return h;
}

void CPlatform::Unregister(HWND hwnd)
{
    m_windows.erase(hwnd);
    if (hwnd == m_mainWindow)
        m_mainWindow = kNoWindow;
}

CWnd* CPlatform::FromHandle(HWND hwnd) const
{
    const auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second;
}

std::vector<CWnd*> CPlatform::OwnedWindows(HWND owner) const
{
    std::vector<CWnd*> owned;
    for (const auto& [handle, wnd] : m_windows) {
        if (wnd->GetOwner() == owner && handle != owner)
            owned.push_back(wnd);
    }
    return owned;
}

HWND CPlatform::ActiveWindow() const
{
    const CWnd* active = nullptr;
    for (const auto& [handle, wnd] : m_windows) {
        if ((wnd->GetExStyle() & WS_EX_NOACTIVATE) != 0)
            continue;  // tool tips and the like are never the window the user works in
        if (wnd->IsWindowVisible() && !wnd->IsIconic() && (active == nullptr || wnd->StackStamp() > active->StackStamp()))
            active = wnd;
    }
    return active != nullptr ? active->GetSafeHwnd() : kNoWindow;
}

bool CPlatform::Post(const MSG& msg)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (m_closed)
            return false;
        m_queue.push_back({msg, {}});
    }
    WakeUp();
    return true;
}

void CPlatform::PostTask(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (m_closed)
            return;  // dropped here, on the caller's thread
        m_queue.push_back({{}, std::move(task)});
    }
    WakeUp();
}

bool CPlatform::RunOnUiThread(const std::function<void()>& task)
{
    if (IsUiThread()) {
        task();
        return true;
    }
    // The posted task refers to this frame. The caller leaves before the task has run only when
    // the platform closed first, and a task that finds it closed touches nothing of the frame.
    bool started = false;
    bool finished = false;
    PostTask([&, this] {
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (m_closed)
                return;
            started = true;
        }
        task();
        std::lock_guard<std::mutex> lock(m_queueLock);
        finished = true;
        m_uiCallDone.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_queueLock);
    m_uiCallDone.wait(lock, [&] { return finished || (m_closed && !started); });
    return finished;
}

bool CPlatform::ShutDown(std::chrono::milliseconds wait)
{
    std::deque<Posted> dropped;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_closed = true;
        dropped.swap(m_queue);
        m_uiCallDone.notify_all();
    }
    dropped.clear();  // outside the lock: a dropped task's captures may post again
    return m_workers.JoinAll(wait);
}

void CPlatform::DrainPosted()
{
    // Take one batch: work posted while the batch runs waits for the next drain, so a window
    // that keeps posting to itself cannot starve the loop.
    std::deque<Posted> batch;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        batch.swap(m_queue);
    }
    for (Posted& p : batch) {
        if (IsClosed())
            return;  // the run ended inside the batch: the rest is dropped with it
        if (p.task) {
            p.task();
            continue;
        }
        if (CWnd* wnd = FromHandle(p.msg.hwnd))
            wnd->SendMsg(p.msg.message, p.msg.wParam, p.msg.lParam);
    }
}

bool CPlatform::IsClosed()
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    return m_closed;
}

bool CPlatform::HasPosted()
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    return !m_queue.empty();
}

int CPlatform::RunMessageLoop()
{
    RunLoop(nullptr, [this] { return m_quit; });
    return m_exitCode;
}

void CPlatform::QuitMessageLoop(int exitCode)
{
    m_exitCode = exitCode;
    m_quit = true;
    WakeUp();  // a loop waiting for events looks at the request now
}

void CPlatform::RunModalLoop(CWnd& dialog, const std::function<bool()>& ended)
{
    RunLoop(&dialog, [&] { return m_quit || ended(); });
}

bool CPlatform::DispatchInput(const MSG& msg, UINT keyModifiers)
{
    // Nested loops dispatch keys of their own while one is handled: each sees its own modifiers.
    struct ModifiersScope {
        UINT& held;
        UINT saved;
        ~ModifiersScope() { held = saved; }
    } scope{m_keyModifiers, m_keyModifiers};
    m_keyModifiers = keyModifiers;
    MSG m = msg;
    // The target first, then its owners, as the framework walks the pre-translation tree.
    for (HWND h = msg.hwnd; h != kNoWindow;) {
        CWnd* wnd = FromHandle(h);
        if (wnd == nullptr)
            return true;
        if (wnd->ApplyCloseKeys(m) || wnd->PreTranslateMessage(&m))
            return true;
        h = wnd->GetOwner();
    }
    CWnd* target = FromHandle(msg.hwnd);
    if (target == nullptr)
        return true;
    target->SendMsg(m.message, m.wParam, m.lParam);
    return false;
}

void CPlatform::DispatchCloseRequest(HWND hwnd)
{
    if (DispatchInput({hwnd, WM_SYSKEYDOWN, VK_F4, 0}, MOD_ALT))
        return;
    if (CWnd* wnd = FromHandle(hwnd))
        wnd->SendMsg(WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool CPlatform::RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk)
{
    const bool inUse = std::any_of(m_hotKeys.begin(), m_hotKeys.end(), [&](const HotKey& k) {
        return (k.hwnd == hwnd && k.id == id) || (k.modifiers == modifiers && k.vk == vk);
    });
    if (inUse || !GrabHotKey(modifiers, vk, true))
        return false;
    m_hotKeys.push_back({hwnd, id, modifiers, vk});
    return true;
}

bool CPlatform::UnregisterHotKey(HWND hwnd, int id)
{
    const auto it = std::find_if(m_hotKeys.begin(), m_hotKeys.end(),
                                 [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; });
    if (it == m_hotKeys.end())
        return false;
    GrabHotKey(it->modifiers, it->vk, false);
    m_hotKeys.erase(it);
    return true;
}

bool CPlatform::IsHotKeyRegistered(UINT modifiers, UINT vk) const
{
    return std::any_of(m_hotKeys.begin(), m_hotKeys.end(),
                       [&](const HotKey& k) { return k.modifiers == modifiers && k.vk == vk; });
}

void CPlatform::NotifyHotKey(UINT modifiers, UINT vk)
{
    for (const HotKey& k : m_hotKeys) {
        if (k.modifiers == modifiers && k.vk == vk) {
            Post({k.hwnd, WM_HOTKEY, static_cast<WPARAM>(k.id), MakeLParam(static_cast<int>(modifiers), static_cast<int>(vk))});
            return;
        }
    }
}

void CPlatform::SetSessionEndHandler(std::function<void()> handler)
{
    m_sessionEnd = std::move(handler);
    if (m_sessionEnd && !m_watchingSessionEnd) {
        m_watchingSessionEnd = true;
        Watch(SystemEvent::SessionEnd);
    }
}

namespace {

// Process-wide, so that an id outlives the backend that issued it without ever naming another's.
unsigned NextProcessId()
{
    static std::atomic<unsigned> next{0};
    unsigned id = ++next;
    while (id == 0)
        id = ++next;
    return id;
}

}  // namespace

unsigned CPlatform::StartDelayedTask(UINT delayMs, std::function<void()> task)
{
    const unsigned id = NextProcessId();
    ScheduleDelayedTask(id, delayMs, std::move(task));
    return id;
}

void CPlatform::SetTimer(HWND hwnd, UINT id, UINT elapseMs)
{
    KillTimer(hwnd, id);
    m_timers[{hwnd, id}] = {elapseMs, 0};
    StartTimerPeriod(hwnd, id);
}

void CPlatform::StartTimerPeriod(HWND hwnd, UINT id)
{
    // A zero period would fire without ever letting the loop run anything else.
    constexpr UINT kShortestPeriodMs = 1;
    WindowTimer& timer = m_timers.at({hwnd, id});
    timer.period = StartDelayedTask(std::max(timer.elapseMs, kShortestPeriodMs),
                                    [this, hwnd, id] { OnTimerPeriodEnded(hwnd, id); });
}

void CPlatform::OnTimerPeriodEnded(HWND hwnd, UINT id)
{
    if (!IsTimerSet(hwnd, id))
        return;
    // The next period runs from now; the handler may still kill or restart the timer.
    StartTimerPeriod(hwnd, id);
    if (CWnd* wnd = FromHandle(hwnd))
        wnd->SendMsg(WM_TIMER, id, 0);
}

void CPlatform::KillTimer(HWND hwnd, UINT id)
{
    const auto it = m_timers.find({hwnd, id});
    if (it == m_timers.end())
        return;
    CancelDelayedTask(it->second.period);
    m_timers.erase(it);
}

void CPlatform::KillTimers(HWND hwnd)
{
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->first.first == hwnd) {
            CancelDelayedTask(it->second.period);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned CPlatform::TimerPeriod(HWND hwnd, UINT id) const
{
    const auto it = m_timers.find({hwnd, id});
    return it == m_timers.end() ? 0 : it->second.period;
}

unsigned CPlatform::AddNetworkObserver(std::function<void(bool)> observer)
{
    const unsigned id = NextProcessId();
    m_networkObservers[id] = std::move(observer);
    if (!m_watchingNetwork) {
        m_watchingNetwork = true;
        Watch(SystemEvent::NetworkChange);
    }
    return id;
}

void CPlatform::RemoveNetworkObserver(unsigned id)
{
    m_networkObservers.erase(id);
}

void CPlatform::NotifyNetworkChanged(bool available)
{
    // An observer may remove itself or others: each is looked up again before it runs.
    std::vector<unsigned> ids;
    for (const auto& entry : m_networkObservers)
        ids.push_back(entry.first);
    for (const unsigned id : ids) {
        const auto it = m_networkObservers.find(id);
        if (it == m_networkObservers.end())
            continue;
        const std::function<void(bool)> observer = it->second;
        observer(available);
    }
}

MonitorInfo CPlatform::PrimaryMonitor()
{
    constexpr RECT kFallbackScreen{0, 0, 1024, 768};
    const std::vector<MonitorInfo> monitors = Monitors();
    if (monitors.empty())
        return {kFallbackScreen, kFallbackScreen, true};
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.primary; });
    return primary != monitors.end() ? *primary : monitors.front();
}

namespace {
long long OverlapArea(const RECT& a, const RECT& b)
{
    const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
}
}  // namespace

MonitorInfo CPlatform::MonitorFromRect(const RECT& rect)
{
    MonitorInfo best = PrimaryMonitor();
    long long bestArea = OverlapArea(best.rect, rect);
    for (const MonitorInfo& m : Monitors()) {
        const long long area = OverlapArea(m.rect, rect);
        if (area > bestArea) {
            best = m;
            bestArea = area;
        }
    }
    return best;
}

SIZE CPlatform::ScreenSize()
{
    const RECT r = PrimaryMonitor().rect;
    return {RectWidth(r), RectHeight(r)};
}

bool CPlatform::DispatchPointer(const MSG& msg)
{
    CWnd* wnd = FromHandle(msg.hwnd);
    if (wnd == nullptr)
        return true;
    RECT bounds{};
    wnd->GetWindowRect(bounds);
    const LPARAM screen = MakeLParam(GetXLParam(msg.lParam) + bounds.left, GetYLParam(msg.lParam) + bounds.top);
    const LRESULT hit = wnd->SendMsg(WM_NCHITTEST, 0, screen);
    if (FromHandle(msg.hwnd) != wnd)
        return true;
    if (msg.message == WM_MOUSEMOVE) {
        wnd->SendMsg(WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd), MakeLParam(static_cast<int>(hit), static_cast<int>(msg.message)));
        if (FromHandle(msg.hwnd) != wnd)
            return true;
    }
    if (hit == HTNOWHERE || hit == HTCLIENT)
        return DispatchInput(msg);
    // On the window's frame: the non-client message, with the hit code and the screen point.
    UINT frameMessage = 0;
    switch (msg.message) {
    case WM_MOUSEMOVE: frameMessage = WM_NCMOUSEMOVE; break;
    case WM_LBUTTONDOWN: frameMessage = WM_NCLBUTTONDOWN; break;
    case WM_LBUTTONUP: frameMessage = WM_NCLBUTTONUP; break;
    case WM_LBUTTONDBLCLK: frameMessage = WM_NCLBUTTONDBLCLK; break;
    default: return DispatchInput(msg);
    }
    return DispatchInput({msg.hwnd, frameMessage, static_cast<WPARAM>(hit), screen});
}

void CPlatform::NotifySessionEnd()
{
    if (m_sessionEnd)
        m_sessionEnd();
}

bool IsWebAddress(std::string_view url)
{
    const auto hasScheme = [&](std::string_view scheme) {
        if (url.size() < scheme.size())
            return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            const char c = url[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i])
                return false;
        }
        return true;
    };
    if (!hasScheme("http://") && !hasScheme("https://"))
        return false;
    // Control characters have no place in an address and could split it on its way out.
    for (const char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool CPlatform::OpenUrl(const std::string& url)
{
    return IsWebAddress(url) && OpenWebAddress(url);
}

}  // namespace velmoor
