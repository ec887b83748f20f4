/*
 * Implements the fake backend's behaviour. Windows, web views and tray icons become plain recorded
 * objects. Delayed tasks sit in a map keyed by id, each with a due time on a clock that moves only
 * when the test advances it. Posted work runs only when PumpMessages drains it, and every
 * simulated input, hot key, close or minimise calls PumpMessages after dispatching, so the test
 * sees its effects at once. Message boxes are recorded and answered from a scripted queue.
 */
#include "tests/fake/CFakePlatform.h"

#include <algorithm>

#include "platform/CWnd.h"
#include "platform/MessageBox.h"
#ifdef _WIN32
#include "platform/win32/CWin32FontEngine.h"
#else
#include "platform/gtk/pango/CPangoFontEngine.h"
#endif

namespace velmoor {

namespace {

// Chosen at compile time, so text is measured and drawn by the build platform's own engine.
std::unique_ptr<IFontEngine> SystemFontEngine()
{
#ifdef _WIN32
    return std::make_unique<CWin32FontEngine>();
#else
    return std::make_unique<CPangoFontEngine>();
#endif
}

}  // namespace

CFakePlatform::CFakePlatform() : m_fonts(SystemFontEngine()) {}

CFakePlatform& CFakePlatform::InstallNew()
{
    auto platform = std::make_unique<CFakePlatform>();
    CFakePlatform& ref = *platform;
    CPlatform::Install(std::move(platform));
    return ref;
}

std::unique_ptr<INativeWindow> CFakePlatform::CreateNativeWindow(CWnd&, const WindowParams& params)
{
    return std::make_unique<CFakeWindow>(params.rect);
}

std::unique_ptr<IWebView> CFakePlatform::CreateWebView(CWnd&, const WebViewParams& params)
{
    // The failure is one-shot: the flag clears, so only the next view fails.
    if (m_failWebView) {
        m_failWebView = false;
        return nullptr;
    }
    // The view is handed the list that WebViews() and WebView(id) read.
    return std::make_unique<CFakeWebView>(params, m_webViews);
}

CFakeWebView* CFakePlatform::WebView(UINT id) const
{
    // Linear search; if two views share an id, the oldest wins.
    for (CFakeWebView* view : m_webViews) {
        if (view->Id() == id)
            return view;
    }
    return nullptr;
}

std::unique_ptr<CTrayIcon> CFakePlatform::CreateTrayIcon(const TrayIconParams& params)
{
    return std::make_unique<CFakeTrayIcon>(params, m_trayIcons);
}

void CFakePlatform::ClearWebsiteData(std::function<void()> done)
{
    ++m_dataClearings;
    // `done` goes through the posted queue, so it runs on a later pump, never inside this call.
    PostTask(std::move(done));
}

void CFakePlatform::RunLoop(CWnd* modal, const std::function<bool()>&)
{
    // A modal loop's scripted user acts first. Either loop runs what is queued; with nothing
    // left to do it ends rather than wait for input no one will give.
    if (modal != nullptr && !m_modals.empty()) {
        // Taken out and popped before it runs, so a nested modal loop started by the handler gets
        // the next handler.
        auto handler = std::move(m_modals.front());
        m_modals.pop_front();
        handler(*modal);
    }
    PumpMessages();
}

std::int64_t CFakePlatform::TimerDueIn(HWND hwnd, UINT id) const
{
    const auto it = m_delayedTasks.find(TimerPeriod(hwnd, id));
    // Example: a 250 ms timer set at 100 is due at 350; at 200 this returns 150.
    return it == m_delayedTasks.end() ? -1 : it->second.due - m_now;
}

void CFakePlatform::ScheduleDelayedTask(unsigned id, UINT delayMs, std::function<void()> task)
{
    // Scheduling an id again replaces its earlier task; the order counter breaks ties between
    // equal due times.
    m_delayedTasks[id] = {m_now + delayMs, m_timerOrder++, std::move(task)};
}

namespace {

template <typename T>
bool FiresBefore(const T& a, const T& b)
{
    return a.due < b.due || (a.due == b.due && a.order < b.order);
}

// The entry due first by `end` (ties: the one set first), or the end of `entries`.
template <typename Map>
typename Map::iterator EarliestDue(Map& entries, std::int64_t end)
{
    auto next = entries.end();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Tasks due after `end` are skipped. Of two tasks both due at 50 with orders 3 and 1, the
        // order-1 task wins.
        if (it->second.due <= end && (next == entries.end() || FiresBefore(it->second, next->second)))
            next = it;
    }
    return next;
}

}  // namespace

bool CFakePlatform::FireNextDue(std::int64_t end)
{
    const auto task = EarliestDue(m_delayedTasks, end);
    if (task == m_delayedTasks.end())
        return false;
    // std::max keeps the clock from running backwards when a task fires later than its due time.
    m_now = std::max(m_now, task->second.due);
    // Moved out and erased before running, so the task may reschedule its own id or cancel others
    // without touching a live map entry.
    const std::function<void()> run = std::move(task->second.task);
    m_delayedTasks.erase(task);
    run();
    return true;
}

void CFakePlatform::AdvanceClock(std::int64_t ms)
{
    // Example: from 0, AdvanceClock(1000) fires a task due at 300. If that task sets another 500
    // ms out, the new one is due at 800, within `end`, so it fires in this same call.
    const std::int64_t end = m_now + ms;
    while (FireNextDue(end))
        PumpMessages();
    // The clock lands on `end` even when the last task fired earlier.
    m_now = end;
    PumpMessages();
}

void CFakePlatform::PumpMessages()
{
    // Work posted while draining is drained too, up to a bound that stops a runaway poster.
    for (int round = 0; round < 1000; ++round) {
        DrainPosted();
        if (!HasPosted())
            return;
    }
}

int CFakePlatform::ShowMessageBox(const std::string& text, const std::string& caption, UINT type, HWND owner)
{
    // m_boxOwner marks the box as on screen, so ShowOwnedPopups can hide it while the action runs.
    m_boxes.push_back({text, caption, type, MessageBoxButtonsOf(type).defaultAnswer, owner});
    m_boxOwner = owner;
    m_boxHidden = false;
    // Cleared before running, so a box opened from inside the action does not run it again.
    if (auto action = std::move(m_whileBox)) {
        m_whileBox = nullptr;
        action();
    }
    m_boxOwner = kNoWindow;
    // Scripted answers are used up first; after that every box returns the default.
    if (m_answers.empty())
        return m_defaultAnswer;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool CFakePlatform::OpenWebAddress(const std::string& url)
{
    m_urls.push_back(url);
    return true;
}

bool CFakePlatform::GrabHotKey(UINT modifiers, UINT vk, bool grab)
{
    // Releasing a key always succeeds; grabbing fails only for pairs marked taken.
    return !grab || m_taken.count({modifiers, vk}) == 0;
}

void CFakePlatform::PressHotKey(UINT modifiers, UINT vk)
{
    NotifyHotKey(modifiers, vk);
    PumpMessages();
}

void CFakePlatform::MouseMove(CWnd& wnd, int x, int y, UINT flags)
{
    DispatchPointer({wnd.GetSafeHwnd(), WM_MOUSEMOVE, flags, MakeLParam(x, y)});
    PumpMessages();
}

void CFakePlatform::LButtonDown(CWnd& wnd, int x, int y)
{
    DispatchPointer({wnd.GetSafeHwnd(), WM_LBUTTONDOWN, 1, MakeLParam(x, y)});
    PumpMessages();
}

void CFakePlatform::LButtonUp(CWnd& wnd, int x, int y)
{
    DispatchPointer({wnd.GetSafeHwnd(), WM_LBUTTONUP, 0, MakeLParam(x, y)});
    PumpMessages();
}

void CFakePlatform::LButtonDblClk(CWnd& wnd, int x, int y)
{
    DispatchPointer({wnd.GetSafeHwnd(), WM_LBUTTONDBLCLK, 1, MakeLParam(x, y)});
    PumpMessages();
}

void CFakePlatform::MouseLeave(CWnd& wnd)
{
    wnd.OnNativeMouseLeave();
    PumpMessages();
}

void CFakePlatform::SetScreenSize(SIZE size)
{
    const RECT whole{0, 0, size.cx, size.cy};
    // Both rectangles are the whole screen, so no space is reserved.
    m_monitors = {{whole, whole, true}};
}

void CFakePlatform::KeyDown(CWnd& wnd, UINT vk, bool alt)
{
    const UINT message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    // Modifiers set by HoldModifiers travel with every key until changed.
    DispatchInput({wnd.GetSafeHwnd(), message, vk, 0}, m_heldModifiers);
    PumpMessages();
}

void CFakePlatform::ShowOwnedPopups(HWND owner, bool show)
{
    // Only the box currently up is affected; kNoWindow never matches.
    if (owner != kNoWindow && owner == m_boxOwner)
        m_boxHidden = !show;
}

void CFakePlatform::MinimiseByUser(CWnd& wnd, bool iconic)
{
    // A window without a fake native window is ignored: no state change and no pump.
    if (CFakeWindow* native = NativeOf(wnd)) {
        native->SetIconicByUser(iconic);
        wnd.OnNativeStateChanged();
        PumpMessages();
    }
}

void CFakePlatform::RequestClose(CWnd& wnd)
{
    DispatchCloseRequest(wnd.GetSafeHwnd());
    PumpMessages();
}

CFakeWindow* CFakePlatform::NativeOf(const CWnd& wnd)
{
    return dynamic_cast<CFakeWindow*>(wnd.Native());
}

}  // namespace velmoor
