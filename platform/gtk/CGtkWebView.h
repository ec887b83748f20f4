#pragma once
#include <memory>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "platform/IWebView.h"

namespace velmoor {

// A WebKitGTK view inside a program window's fixed container. It asks its host, as the browser
// control asks its client site, whether to show a context menu, how to frame the page and which
// `window.external` the page gets, and reports the control's events to the hosting window.
class CGtkWebView : public IWebView {
public:
    // Null when `parent` has no GTK window to hold the view.
    static std::unique_ptr<CGtkWebView> Create(GtkFixed* container, const WebViewParams& params);
    ~CGtkWebView() override;
    CGtkWebView(const CGtkWebView&) = delete;
    CGtkWebView& operator=(const CGtkWebView&) = delete;

    static CGtkWebView* FromWidget(WebKitWebView* view);

    void SetHost(IWebViewHost* host) override;
    void SetSilent(bool silent) override { m_silent = silent; }
    void UseSoftwareDrawing() override;
    void Navigate2(const std::string& url) override;
    void Refresh() override;
    void Stop() override;
    void SetBounds(const RECT& rect) override;
    void SetVisible(bool visible) override;
    std::string CurrentUrl() const override;
    bool TranslateAcceleratorKey(const MSG& msg) override;
    bool EvaluateScript(const std::string& script, std::string& result) override;

    // The bridge scheme's answer to one request of this view's pages: `path` names the kind of
    // request, `request` is its body.
    std::string AnswerBridgeRequest(const std::string& path, const std::string& request);

private:
    CGtkWebView(GtkFixed* container, const WebViewParams& params);
    void ApplyHost();

    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer self);
    static gboolean OnTlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags, gpointer self);
    static gboolean DecideResponse(CGtkWebView* me, WebKitResponsePolicyDecision* decision);
    // Asks the host for a page in place of the failed document and shows it; false when the host
    // has none.
    bool ReplaceFailedPage(const LoadFailureReport& report);
    static void OnTitle(GObject*, GParamSpec*, gpointer self);
    static void OnClose(WebKitWebView*, gpointer self);
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer self);
    static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog*, gpointer self);
    static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);

    GtkFixed* m_container;
    WebKitUserContentManager* m_content = nullptr;
    WebKitWebView* m_view = nullptr;
    IWebViewEvents* m_events;
    IWebViewHost* m_host = nullptr;
    bool m_silent = false;
    bool m_noDocument = false;
    // The host's page for an HTTP error answer, shown once the engine has dropped the answer.
    std::string m_pageForAnswer;
    // The key press last handed to the page by TranslateAcceleratorKey, so that GTK's own delivery
    // of the same press does not repeat it.
    struct OfferedKey {
        bool valid = false;
        guint32 time = 0;
        guint16 keycode = 0;
        guint keyval = 0;
    };
    OfferedKey m_offered;
    bool m_offering = false;
};

}  // namespace velmoor
