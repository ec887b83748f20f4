#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/CPlatform.h"
#include "platform/IFontEngine.h"
#include "tests/fake/CFakeTrayIcon.h"
#include "tests/fake/CFakeWebView.h"
#include "tests/fake/CFakeWindow.h"

namespace velmoor {

class CWnd;

// The test backend: windows are plain objects, time is a fake clock the test advances, posted
// messages wait until the test pumps them, message boxes are answered from a script, and
// opened addresses and hot keys are recorded. A first-class backend, not a mock: the program's
// own code runs unchanged on it.
class CFakePlatform : public CPlatform {
public:
    struct ShownBox {
        std::string text;
        std::string caption;
        UINT type;
        int defaultAnswer;  // what Enter would choose
        HWND owner;         // the window the box stands over
    };

    CFakePlatform();

    // Installs a fresh fake backend for the process and returns it.
    static CFakePlatform& InstallNew();

    std::unique_ptr<INativeWindow> CreateNativeWindow(CWnd& wnd, const WindowParams& params) override;
    std::unique_ptr<IWebView> CreateWebView(CWnd& parent, const WebViewParams& params) override;
    void ClearWebsiteData(std::function<void()> done) override;
    void CancelDelayedTask(unsigned id) override { m_delayedTasks.erase(id); }
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT type, HWND owner) override;
    void ShowOwnedPopups(HWND owner, bool show) override;
    bool OpenWebAddress(const std::string& url) override;
    std::vector<MonitorInfo> Monitors() override { return m_monitors; }
    std::unique_ptr<CTrayIcon> CreateTrayIcon(const TrayIconParams& params) override;
    // The system's font engine (Pango on Linux, GDI's on Windows): the tests check the text the
    // program really draws.
    IFontEngine& Fonts() override { return *m_fonts; }

    // Clock and queue.
    std::int64_t Now() const { return m_now; }
    // Moves the clock forward, firing due timers in time order and pumping after each.
    void AdvanceClock(std::int64_t ms);
    void PumpMessages();
    // Milliseconds until the timer fires; -1 when it is not set.
    std::int64_t TimerDueIn(HWND hwnd, UINT id) const;
    std::size_t PendingDelayedTasks() const { return m_delayedTasks.size(); }
    // The system reports that a network came or went.
    void ChangeNetwork(bool available) { NotifyNetworkChanged(available); }

    // Message boxes: answers are taken in order; without one the box answers `DefaultAnswer`.
    void ScriptAnswer(int answer) { m_answers.push_back(answer); }
    void SetDefaultAnswer(int answer) { m_defaultAnswer = answer; }
    const std::vector<ShownBox>& ShownBoxes() const { return m_boxes; }
    // Modal dialogs: each handler runs once, in order, when a modal loop starts.
    void ScriptModal(std::function<void(CWnd&)> handler) { m_modals.push_back(std::move(handler)); }

    const std::vector<std::string>& OpenedUrls() const { return m_urls; }
    // One primary monitor of `size` at (0, 0) with nothing taking space from it.
    void SetScreenSize(SIZE size);
    // The monitor table as the window system would list it.
    void SetMonitors(std::vector<MonitorInfo> monitors) { m_monitors = std::move(monitors); }

    // Hot keys. A key marked taken is held by "another program": registering it fails.
    void MarkHotKeyTaken(UINT modifiers, UINT vk) { m_taken.insert({modifiers, vk}); }
    // The user presses a key combination anywhere on the desktop.
    void PressHotKey(UINT modifiers, UINT vk);

    // Input, delivered as the message pump delivers it.
    // `flags`: MK_* buttons held (MK_LBUTTON 1 drags).
    void MouseMove(CWnd& wnd, int x, int y, UINT flags = 0);
    void LButtonDown(CWnd& wnd, int x, int y);
    void LButtonUp(CWnd& wnd, int x, int y);
    void LButtonDblClk(CWnd& wnd, int x, int y);
    // The pointer leaves the window.
    void MouseLeave(CWnd& wnd);
    // `alt`: the key arrives as WM_SYSKEYDOWN, as keys pressed with Alt do.
    void KeyDown(CWnd& wnd, UINT vk, bool alt = false);
    // The modifier keys (MOD_SHIFT, MOD_CONTROL, MOD_ALT) held for the keys pressed from now on.
    void HoldModifiers(UINT modifiers) { m_heldModifiers = modifiers; }
    // The window system asks to close the window (title-bar close, window-manager close).
    void RequestClose(CWnd& wnd);
    // The user minimises or restores the window through the window manager.
    void MinimiseByUser(CWnd& wnd, bool iconic);
    // While a box runs: whether its owner's going took it off the screen.
    bool BoxHidden() const { return m_boxHidden; }
    // Runs while the next box is on the screen, before it is answered (the user acts meanwhile).
    void WhileNextBoxShows(std::function<void()> action) { m_whileBox = std::move(action); }

    static CFakeWindow* NativeOf(const CWnd& wnd);

    // Web views alive now, oldest first; the one with control id `id`, or null.
    const std::vector<CFakeWebView*>& WebViews() const { return m_webViews; }
    CFakeWebView* WebView(UINT id) const;
    // The next CreateWebView fails (the engine cannot give a view).
    void FailNextWebView() { m_failWebView = true; }
    int WebsiteDataClearings() const { return m_dataClearings; }

    // The tray icons alive now, oldest first; the newest, or null.
    const std::vector<CFakeTrayIcon*>& TrayIcons() const { return m_trayIcons; }
    CFakeTrayIcon* TrayIcon() const { return m_trayIcons.empty() ? nullptr : m_trayIcons.back(); }

protected:
    void WakeUp() override {}
    void RunLoop(CWnd* modal, const std::function<bool()>& ended) override;
    void ScheduleDelayedTask(unsigned id, UINT delayMs, std::function<void()> task) override;
    bool GrabHotKey(UINT modifiers, UINT vk, bool grab) override;

private:
    struct DelayedTask {
        std::int64_t due;
        std::uint64_t order;
        std::function<void()> task;
    };
    // The delayed task due first, if any is due by `end`; runs it.
    bool FireNextDue(std::int64_t end);

    std::map<unsigned, DelayedTask> m_delayedTasks;
    std::uint64_t m_timerOrder = 0;
    std::int64_t m_now = 0;
    std::deque<int> m_answers;
    int m_defaultAnswer = IDOK;
    std::vector<ShownBox> m_boxes;
    HWND m_boxOwner = kNoWindow;
    bool m_boxHidden = false;
    std::function<void()> m_whileBox;
    std::deque<std::function<void(CWnd&)>> m_modals;
    std::vector<std::string> m_urls;
    std::vector<MonitorInfo> m_monitors{{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true}};
    std::set<std::pair<UINT, UINT>> m_taken;
    std::vector<CFakeWebView*> m_webViews;
    bool m_failWebView = false;
    UINT m_heldModifiers = 0;
    int m_dataClearings = 0;
    std::vector<CFakeTrayIcon*> m_trayIcons;
    std::unique_ptr<IFontEngine> m_fonts;
};

}  // namespace velmoor
