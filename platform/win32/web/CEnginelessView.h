#pragma once
#include <memory>
#include <string>

#include "platform/IWebView.h"
#include "platform/win32/web/CViewWindow.h"

namespace velmoor {

// The view where the system has no browser control: every load fails (reported as the control
// reports a failed load) and the area says plainly that pages cannot be shown, so the window
// never shows an empty area.
class CEnginelessView final : public IWebView {
public:
    // Null when the window cannot be created.
    static std::unique_ptr<CEnginelessView> Create(HWND parent, const WebViewParams& params);
    CEnginelessView(const CEnginelessView&) = delete;
    CEnginelessView& operator=(const CEnginelessView&) = delete;

    void SetHost(IWebViewHost*) override {}
    void SetSilent(bool) override {}
    void Navigate2(const std::string& url) override;
    void Refresh() override;
    void Stop() override {}
    void SetBounds(const RECT& rect) override { m_window.SetBounds(rect); }
    void SetVisible(bool visible) override { m_window.SetVisible(visible); }
    std::string CurrentUrl() const override { return m_url; }
    bool TranslateAcceleratorKey(const MSG&) override { return false; }
    bool EvaluateScript(const std::string&, std::string& result) override;

private:
    explicit CEnginelessView(IWebViewEvents* events) : m_events(events) {}
    void FailLoad(const std::string& url);

    IWebViewEvents* m_events;
    CViewWindow m_window;
    std::string m_url;
    // Expires with the view, for handlers that may end it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

}  // namespace velmoor
