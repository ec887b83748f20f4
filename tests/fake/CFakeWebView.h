#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/IWebView.h"
#include "platform/ScriptValue.h"

namespace velmoor {

// The test backend's web view: loads nothing, remembers what the program asked of it, and lets
// a test play the engine: fire its events and make the calls page script would make.
class CFakeWebView : public IWebView {
public:
    CFakeWebView(const WebViewParams& params, std::vector<CFakeWebView*>& registry);
    ~CFakeWebView() override;

    void SetHost(IWebViewHost* host) override { m_host = host; }
    void SetSilent(bool silent) override { m_silent = silent; }
    void UseSoftwareDrawing() override { m_softwareDrawing = m_navigations.empty() ? 1 : -1; }
    void Navigate2(const std::string& url) override;
    void Refresh() override { ++m_refreshes; }
    void Stop() override
    {
        ++m_stops;
        if (m_onStop)
            m_onStop();
    }
    void SetBounds(const RECT& rect) override { m_rect = rect; }
    void SetVisible(bool visible) override { m_visible = visible; }
    std::string CurrentUrl() const override { return m_url; }
    bool TranslateAcceleratorKey(const MSG& msg) override;
    bool EvaluateScript(const std::string& script, std::string& result) override { return false; }

    // The engine's side, played by the test.
    // A navigation about to start: asked of the host first, then reported unless refused. False
    // when refused.
    bool FireBeforeNavigate2(const std::string& url);
    // Returns the cancel flag as the host left it.
    bool FireNewWindow3(const std::string& url);
    void FireNavigateComplete2(const std::string& url);
    void FireDocumentComplete(const std::string& url, bool hasDocument = true);
    // A navigation as the engine reports it: before, committed, finished.
    void FireLoad(const std::string& url);
    // A document failed as the engine reports it; when the host gives a page for its place, the
    // failed load completes without a document and the page loads at `report.url`. True when a
    // page was given.
    bool FireLoadFailed(const LoadFailureReport& report);
    // Page script closes its window.
    void FireWindowClosing();
    // `window.external.<name>(args)` from page script: the page asks the host for the member, then
    // calls it; false when the page would see it fail (a missing member or an exception). With
    // string arguments, the result is its text.
    bool ScriptCall(const std::string& name, const std::vector<std::string>& args, std::string* result = nullptr);
    bool ScriptCallValues(const std::u16string& name, const std::vector<ScriptValue>& args,
                          ScriptValue* result = nullptr);

    // What tests look at.
    IWebViewHost* Host() const { return m_host; }
    UINT Id() const { return m_id; }
    bool Silent() const { return m_silent; }
    // 1: software drawing asked for before the first navigation, -1: only after it, 0: never.
    int SoftwareDrawing() const { return m_softwareDrawing; }
    const RECT& Bounds() const { return m_rect; }
    bool Visible() const { return m_visible; }
    const std::vector<std::string>& Navigations() const { return m_navigations; }
    // The host's page shown in place of a failed document; empty once another page commits.
    const std::string& ShownErrorPage() const { return m_errorPage; }
    int Refreshes() const { return m_refreshes; }
    int Stops() const { return m_stops; }
    const std::vector<UINT>& OfferedKeys() const { return m_offeredKeys; }
    // Runs at every Stop, while the view still exists: lets a test see what the host had done by then.
    void OnStop(std::function<void()> probe) { m_onStop = std::move(probe); }

private:
    std::vector<CFakeWebView*>& m_registry;
    IWebViewEvents* m_events;
    IWebViewHost* m_host = nullptr;
    RECT m_rect{};
    UINT m_id;
    bool m_silent = false;
    bool m_visible = true;
    int m_softwareDrawing = 0;
    std::string m_url;
    std::vector<std::string> m_navigations;
    std::string m_errorPage;
    int m_refreshes = 0;
    int m_stops = 0;
    std::vector<UINT> m_offeredKeys;
    std::function<void()> m_onStop;
};

}  // namespace velmoor
