#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/CPlatform.h"
#include "platform/win32/CWin32FontEngine.h"
#include "platform/win32/Win32Handles.h"

namespace velmoor {

// The Windows backend: the system's windows, message loop, timers, hot keys, message boxes and
// notification area; the web views come from the browser-control engine (platform/win32/web).
class CWin32Platform : public CPlatform {
public:
    // Null when the backend's own hidden window cannot be made.
    static std::unique_ptr<CPlatform> Create();
    ~CWin32Platform() override;

    std::unique_ptr<INativeWindow> CreateNativeWindow(CWnd& wnd, const WindowParams& params) override;
    std::unique_ptr<IWebView> CreateWebView(CWnd& parent, const WebViewParams& params) override;
    void ClearWebsiteData(std::function<void()> done) override;
    void CancelDelayedTask(unsigned id) override;
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT type, HWND owner) override;
    void ShowOwnedPopups(HWND owner, bool show) override;
    std::vector<MonitorInfo> Monitors() override;
    std::unique_ptr<CTrayIcon> CreateTrayIcon(const TrayIconParams& params) override;
    IFontEngine& Fonts() override { return m_fonts; }

    // The backend's hidden top-level window: it takes posted work, timers, hot keys and the
    // session's end.
    HWND ServiceWindow() const { return m_service.get(); }

protected:
    void RunLoop(CWnd* modal, const std::function<bool()>& ended) override;
    void WakeUp() override;
    void Watch(SystemEvent event) override;
    bool GrabHotKey(UINT modifiers, UINT vk, bool grab) override;
    void ScheduleDelayedTask(unsigned id, UINT delayMs, std::function<void()> task) override;
    bool OpenWebAddress(const std::string& url) override;

private:
    CWin32Platform();
    static LRESULT CALLBACK ServiceProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnServiceMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void RunDelayedTask(unsigned id);
    // Offers a key meant for a child window (a page) to the program window holding it first, as
    // the framework's pre-translation does; true when the program took it.
    static bool TakenBeforeChild(const MSG& msg);
    HWND NativeHandleOf(HWND hwnd) const;

    WindowHolder m_service;
    std::atomic<bool> m_wakePending{false};
    std::map<unsigned, std::function<void()>> m_delayedTasks;
    struct HotKey {
        UINT modifiers;
        UINT vk;
        int id;  // the system's registration id
    };
    std::vector<HotKey> m_hotKeys;
    int m_nextHotKeyId = 1;
    bool m_watchingSessionEnd = false;
    struct OpenBox {
        HWND owner;      // the framework's handle
        HWND nativeOwner;
    };
    std::vector<OpenBox> m_openBoxes;  // message boxes on the screen now, innermost last
    CWin32FontEngine m_fonts;
};

}  // namespace velmoor
