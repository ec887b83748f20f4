#pragma once
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/CTrayIcon.h"
#include "platform/CWorkerThreads.h"
#include "platform/IFontEngine.h"
#include "platform/INativeWindow.h"
#include "platform/IWebView.h"
#include "platform/WinTypes.h"

namespace velmoor {

class CWnd;

// One monitor in root-window coordinates: its whole rectangle and the part not taken by panels
// and task bars (the work area).
struct MonitorInfo {
    RECT rect{};
    RECT workArea{};
    bool primary = false;
};

struct WindowParams {
    DWORD style = WS_POPUP;
    DWORD exStyle = 0;
    std::string name;
    RECT rect{};
    HWND owner = kNoWindow;  // owned pop-ups stay above their owner and follow it
    UINT id = 0;
};

// The backend: everything the program takes from the window system. One instance per process,
// installed at start (GTK in the program, the null one where there is no display, the fake in
// tests). The shared part here owns the window table and the posted-message queue; backends add
// the rest.
class CPlatform {
public:
    CPlatform();
    virtual ~CPlatform();
    CPlatform(const CPlatform&) = delete;
    CPlatform& operator=(const CPlatform&) = delete;

    // Replaces the process's backend. The one replaced is shut down first (ShutDown) and kept
    // alive when a worker outlived the wait, since that worker may still use it.
    static void Install(std::unique_ptr<CPlatform> platform);
    static CPlatform& Get();
    static bool IsInstalled();

    // Windows.
    virtual std::unique_ptr<INativeWindow> CreateNativeWindow(CWnd& wnd, const WindowParams& params) = 0;
    // A web view inside `parent`'s window; null when the engine cannot provide one.
    virtual std::unique_ptr<IWebView> CreateWebView(CWnd& parent, const WebViewParams& params) = 0;
    // Clears the engine's website data except cookies; `done` runs on the UI thread afterwards.
    // UI thread only.
    virtual void ClearWebsiteData(std::function<void()> done) = 0;
    // The engine's disk-cache folder ("" for none).
    virtual std::string WebCacheFolder() { return {}; }
    HWND Register(CWnd& wnd);
    void Unregister(HWND hwnd);
    CWnd* FromHandle(HWND hwnd) const;  // UI thread only
    // The windows `owner` owns, in no particular order. UI thread only.
    std::vector<CWnd*> OwnedWindows(HWND owner) const;
    // The visible, not minimised window of ours shown or brought forward last (kNoWindow: none).
    HWND ActiveWindow() const;
    std::uint64_t NextStackStamp() { return ++m_stackStamps; }
    void SetMainWindow(HWND hwnd) { m_mainWindow = hwnd; }
    HWND MainWindow() const { return m_mainWindow; }

    // Message loop: runs until QuitMessageLoop, at once when that came first; returns the exit
    // code. UI thread only.
    int RunMessageLoop();
    void QuitMessageLoop(int exitCode);
    bool QuitRequested() const { return m_quit; }
    // A modal dialog's nested loop: runs until `ended` answers true or the program quits.
    void RunModalLoop(CWnd& dialog, const std::function<bool()>& ended);
    // Thread-safe: queue a message for `hwnd` or a task for the user-interface thread. After
    // ShutDown nothing is queued any more (Post answers false).
    bool Post(const MSG& msg);
    void PostTask(std::function<void()> task);
    // Runs `task` on the user-interface thread and returns when it has run. From a worker: false,
    // with `task` not run, when the platform shuts down before the task could start.
    bool RunOnUiThread(const std::function<void()>& task);
    bool IsUiThread() const { return std::this_thread::get_id() == m_uiThread; }
    // Delivers input to a window the way the message pump does: along the owner chain first
    // each window's close-key rules and PreTranslateMessage, then the window procedure. Returns
    // true when something swallowed it. `keyModifiers` (MOD_*) are what KeyModifiers answers
    // meanwhile.
    bool DispatchInput(const MSG& msg, UINT keyModifiers = 0);
    // The window system asks to close the window (its close button, Alt+F4). Window managers
    // turn Alt+F4 into this request, so it is offered as Alt+F4 first; one no window took is
    // the system menu's close.
    void DispatchCloseRequest(HWND hwnd);
    // The modifier keys held while the key message being dispatched was pressed: MOD_SHIFT,
    // MOD_CONTROL and MOD_ALT combined (0 outside a dispatch).
    UINT KeyModifiers() const { return m_keyModifiers; }
    // Delivers a mouse message (client coordinates) as the window system does: the window's
    // hit test decides whether it is a client message or, on its frame, the non-client one
    // (with the hit code and the screen point); moves also ask the window for its cursor.
    bool DispatchPointer(const MSG& msg);
    // Drains the posted-message queue (called by the backend's loop on the UI thread).
    void DrainPosted();
    bool HasPosted();

    // Window timers: WM_TIMER every `elapseMs` until killed; setting an existing id restarts it.
    // Each period is one of the backend's one-shot timers below. UI thread only.
    void SetTimer(HWND hwnd, UINT id, UINT elapseMs);
    void KillTimer(HWND hwnd, UINT id);
    void KillTimers(HWND hwnd);
    bool IsTimerSet(HWND hwnd, UINT id) const { return m_timers.count({hwnd, id}) != 0; }
    // The one-shot timer that ends the timer's current period (0: the timer is not set).
    unsigned TimerPeriod(HWND hwnd, UINT id) const;
    // One-shot timers, also for objects without a window (CDelayedTask holds one): `task` runs
    // once on the UI thread after `delayMs` unless cancelled first. Ids are unique in the process
    // and never 0, so cancelling one that has run, or one of a replaced backend, does nothing. UI
    // thread only.
    unsigned StartDelayedTask(UINT delayMs, std::function<void()> task);
    virtual void CancelDelayedTask(unsigned id) = 0;

    // Network availability as the system reports its changes (CNetworkWatch holds one): `observer`
    // runs on the UI thread with whether a network is available now. UI thread only.
    unsigned AddNetworkObserver(std::function<void(bool available)> observer);
    void RemoveNetworkObserver(unsigned id);

    // System.
    // A box over `owner` (kNoWindow: over nothing of ours); it leaves the screen with its owner.
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, UINT type, HWND owner) = 0;
    // Takes the native pop-ups standing over `owner` (message boxes) off the screen or back.
    virtual void ShowOwnedPopups(HWND owner, bool show) {}
    // The user's default browser for `url`. Only web addresses (http, https) leave the program,
    // checked here for every backend: anything else could start an arbitrary handler. False when
    // refused or not opened.
    bool OpenUrl(const std::string& url);
    // The monitors as the window system lists them (empty when it lists none).
    virtual std::vector<MonitorInfo> Monitors() = 0;
    // The primary monitor; the first listed when none is marked; a 1024 × 768 one at (0, 0)
    // when there is none at all.
    MonitorInfo PrimaryMonitor();
    // The monitor that holds most of `rect`; the primary one when `rect` is on none.
    MonitorInfo MonitorFromRect(const RECT& rect);
    SIZE ScreenSize();  // the primary monitor's size
    // System-wide hot keys: the key combination (MOD_* and a virtual key) reaches `hwnd` as
    // WM_HOTKEY with `id`, wherever the focus is. Registering fails for an id the window uses
    // already, for a combination of ours, and for one the system or another program holds.
    bool RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
    bool UnregisterHotKey(HWND hwnd, int id);
    bool IsHotKeyRegistered(UINT modifiers, UINT vk) const;
    std::size_t RegisteredHotKeyCount() const { return m_hotKeys.size(); }
    // Called on the UI thread when the session ends or the process is asked to terminate. The
    // backend takes over termination requests when the first handler is set; until then the
    // process's own handling of them holds.
    void SetSessionEndHandler(std::function<void()> handler);
    // The notification-area icon; it goes when the returned object is destroyed.
    virtual std::unique_ptr<CTrayIcon> CreateTrayIcon(const TrayIconParams& params) = 0;
    // The system's fonts: what the windows' text is measured and drawn with. UI thread only.
    virtual IFontEngine& Fonts() = 0;
    // The worker threads; every worker is started here, so the exit can wait for it.
    CWorkerThreads& Workers() { return m_workers; }
    // The end of the run, on the UI thread once the message loop is over: drops queued work,
    // answers the workers' waiting and later UI-thread calls without running them, and waits up
    // to `wait` for the workers to end. True when none is left.
    bool ShutDown(std::chrono::milliseconds wait);

    void NotifySessionEnd();

protected:
    // The window system's loop: dispatches its events and the posted work until `ended` answers
    // true, asked again after each event. `modal` (null for the main loop) takes the input of
    // the program's other windows meanwhile.
    virtual void RunLoop(CWnd* modal, const std::function<bool()>& ended) = 0;
    // Start reporting `event` (called once for each, when the program first needs it): the end
    // of the session or a termination request through NotifySessionEnd, the system's network
    // changes through NotifyNetworkChanged. Backends that cannot leave it empty.
    enum class SystemEvent { SessionEnd, NetworkChange };
    virtual void Watch(SystemEvent event) {}
    void NotifyNetworkChanged(bool available);
    // Takes the key combination for the program wherever the focus is (`grab`), or gives it
    // back. False when it cannot be taken.
    virtual bool GrabHotKey(UINT modifiers, UINT vk, bool grab) = 0;
    // A grabbed combination was pressed.
    void NotifyHotKey(UINT modifiers, UINT vk);
    // Starts the one-shot timer `id` (StartDelayedTask).
    virtual void ScheduleDelayedTask(unsigned id, UINT delayMs, std::function<void()> task) = 0;
    // Backends call this when posted work is waiting; it must be thread-safe.
    virtual void WakeUp() = 0;
    // Opens an address OpenUrl has let through.
    virtual bool OpenWebAddress(const std::string& url) = 0;

private:
    static std::unique_ptr<CPlatform>& Instance();
    bool IsClosed();
    void StartTimerPeriod(HWND hwnd, UINT id);
    void OnTimerPeriodEnded(HWND hwnd, UINT id);
    struct Posted {
        MSG msg{};
        std::function<void()> task;
    };
    std::unordered_map<HWND, CWnd*> m_windows;
    // Handles are handed out once and never reused within a run: a message posted to a window
    // that is gone finds no window and is dropped, so workers never reach a dead window.
    std::uintptr_t m_nextHandle = 1;
    HWND m_mainWindow = kNoWindow;
    std::uint64_t m_stackStamps = 0;
    std::mutex m_queueLock;
    std::deque<Posted> m_queue;
    bool m_closed = false;                 // ShutDown has run; guarded by m_queueLock
    std::condition_variable m_uiCallDone;  // a RunOnUiThread task ended, or ShutDown ran
    CWorkerThreads m_workers;
    std::thread::id m_uiThread;
    UINT m_keyModifiers = 0;
    bool m_quit = false;
    int m_exitCode = 0;
    std::function<void()> m_sessionEnd;
    bool m_watchingSessionEnd = false;
    struct WindowTimer {
        UINT elapseMs = 0;
        unsigned period = 0;  // the one-shot timer running now
    };
    std::map<std::pair<HWND, UINT>, WindowTimer> m_timers;
    struct HotKey {
        HWND hwnd;
        int id;
        UINT modifiers;
        UINT vk;
    };
    std::vector<HotKey> m_hotKeys;
    std::map<unsigned, std::function<void(bool)>> m_networkObservers;
    bool m_watchingNetwork = false;
};

inline CPlatform& Platform() { return CPlatform::Get(); }

// An address OpenUrl lets leave the program: http or https (the scheme in any letter case) and
// no control characters.
bool IsWebAddress(std::string_view url);
// How long the exit waits for running workers. A cache clearing normally ends well within it;
// it stays below the uninstaller's grace time between asking the program to end and killing it.
constexpr std::chrono::milliseconds kWorkerExitWait{3000};

}  // namespace velmoor
