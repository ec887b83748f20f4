/*
 * Declares the GTK 3 backend of CPlatform, which maps windows, web views, message boxes, tray
 * icons, fonts, delayed tasks, hot keys and system-event watches onto GTK, GLib and GIO. Its state
 * holds the GLib source ids that the destructor removes, the hot-key grabber, and the message
 * boxes still open for each owner.
 */
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include "platform/CPlatform.h"
#include "platform/gtk/CGtkHotKeys.h"
#include "platform/gtk/pango/CPangoFontEngine.h"

namespace velmoor {

// The real desktop backend: GTK 3 on X11.
class CGtkPlatform : public CPlatform {
public:
    // Null when no X display can be opened.
    static std::unique_ptr<CGtkPlatform> Create();
    ~CGtkPlatform() override;

    std::unique_ptr<INativeWindow> CreateNativeWindow(CWnd& wnd, const WindowParams& params) override;
    std::unique_ptr<IWebView> CreateWebView(CWnd& parent, const WebViewParams& params) override;
    void ClearWebsiteData(std::function<void()> done) override;
    std::string WebCacheFolder() override;
    void CancelDelayedTask(unsigned id) override;
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT type, HWND owner) override;
    void ShowOwnedPopups(HWND owner, bool show) override;
    bool OpenWebAddress(const std::string& url) override;
    std::vector<MonitorInfo> Monitors() override;
    std::unique_ptr<CTrayIcon> CreateTrayIcon(const TrayIconParams& params) override;
    IFontEngine& Fonts() override { return m_fonts; }

protected:
    void WakeUp() override;
    void RunLoop(CWnd* modal, const std::function<bool()>& ended) override;
    void Watch(SystemEvent event) override;
    void ScheduleDelayedTask(unsigned id, UINT delayMs, std::function<void()> task) override;
    bool GrabHotKey(UINT modifiers, UINT vk, bool grab) override;

private:
    CGtkPlatform();
    static gboolean OnWake(gpointer self);
    static gboolean OnTerminate(gpointer self);
    static gboolean OnDelayedTask(gpointer data);
    static void OnNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self);
    void WatchTermination();
    void WatchNetwork();

    // A heap record that its GLib timeout owns and deletes. It carries the id so that the callback
    // can drop its own map entry before running the task.
    struct DelayedTask {
        CGtkPlatform* platform;
        unsigned id;
        std::function<void()> task;
    };
    // Maps task id to GLib source id, so that CancelDelayedTask and the destructor can remove
    // timeouts that are still pending.
    std::map<unsigned, guint> m_delayedTasks;
    GNetworkMonitor* m_network = nullptr;
    // Set by WakeUp so that repeated wake-ups add only one idle source until OnWake runs; OnWake
    // clears it before draining.
    std::atomic<bool> m_wakePending{false};
    std::unique_ptr<CGtkHotKeys> m_hotKeys;
    CPangoFontEngine m_fonts;
    // Sources for SIGTERM, SIGINT and SIGHUP, in that order; zero means not installed.
    guint m_signalSources[3] = {0, 0, 0};
    struct OpenBox {
        HWND owner;
        GtkWidget* box;
    };
    // ShowOwnedPopups hides or presents these by owner when that owner is hidden or shown.
    std::vector<OpenBox> m_openBoxes;  // message boxes on the screen now, innermost last
};

}  // namespace velmoor
