#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/CPlatform.h"
#include "platform/null/CNullFontEngine.h"

namespace velmoor {

// The program's backend when no window system can be reached (an installation from a terminal or
// a script): posted work and one-shot timers (the framework's window timers among them) run on a
// plain loop; windows, web views, tray
// icons and hot keys are refused; a message box goes to the error stream and is answered as a
// box closed unread would be.
class CNullPlatform : public CPlatform {
public:
    // Installs a fresh null backend for the process and returns it.
    static CNullPlatform& InstallNew();

    std::unique_ptr<INativeWindow> CreateNativeWindow(CWnd& wnd, const WindowParams& params) override { return nullptr; }
    std::unique_ptr<IWebView> CreateWebView(CWnd& parent, const WebViewParams& params) override { return nullptr; }
    void ClearWebsiteData(std::function<void()> done) override { PostTask(std::move(done)); }
    void CancelDelayedTask(unsigned id) override { m_delayedTasks.erase(id); }
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT type, HWND owner) override;
    std::vector<MonitorInfo> Monitors() override { return {}; }
    std::unique_ptr<CTrayIcon> CreateTrayIcon(const TrayIconParams& params) override { return nullptr; }
    IFontEngine& Fonts() override { return m_fonts; }

protected:
    void RunLoop(CWnd* modal, const std::function<bool()>& ended) override;
    // No keyboard to take keys from.
    bool GrabHotKey(UINT modifiers, UINT vk, bool grab) override { return !grab; }
    void WakeUp() override;
    void ScheduleDelayedTask(unsigned id, UINT delayMs, std::function<void()> task) override;
    // Without a desktop there is no browser to hand the address to.
    bool OpenWebAddress(const std::string& url) override { return false; }

private:
    using Clock = std::chrono::steady_clock;
    struct DelayedTask {
        Clock::time_point due;
        std::function<void()> task;
    };

    // Runs posted work and what is due, then sleeps until the next due time or a wake-up.
    void RunOnce(const std::function<bool()>& ended);
    // Fires the delayed task due first, if one is due now; false when none is.
    bool FireDue();
    Clock::time_point NextDue() const;

    std::map<unsigned, DelayedTask> m_delayedTasks;
    std::mutex m_wakeLock;
    std::condition_variable m_woken;
    bool m_wakePending = false;  // guarded by m_wakeLock
    CNullFontEngine m_fonts;
};

}  // namespace velmoor
