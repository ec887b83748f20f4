#pragma once
#include <string>

#include "platform/CDelayedTask.h"
#include "platform/CNetworkWatch.h"
#include "platform/IWebView.h"

namespace velmoor {

// Stands between a web view and the window hosting it. When the main page fails in a way the
// program handles (ReplacesPage), the view shows the program's error page at the failed address;
// the address is tried again with growing pauses, at once when the network comes back, and when
// the page's "重试" is clicked. Every other event passes to the window unchanged; the window sees
// the error page arrive as the failed load's completion, and a retry as nothing new until its
// page commits.
//
// The "重试" link is an address of the program's own scheme carrying a secret made for the page
// being shown. It is never loaded: it can only retry the failed address, and only while that
// page is on screen, so a page that forges one achieves nothing.
class CErrorPageGuard : public IWebViewEvents {
public:
    // `window`: the window's events (may be null). Not owned; must outlive this object.
    explicit CErrorPageGuard(IWebViewEvents* window);
    CErrorPageGuard(const CErrorPageGuard&) = delete;
    CErrorPageGuard& operator=(const CErrorPageGuard&) = delete;

    // The view whose events come here; set before it loads anything.
    void Attach(IWebView* view) { m_view = view; }
    // The window's own navigation: whatever failed before is no longer retried.
    void Navigate(const std::string& url);
    // The window's reload: a failed address is tried again at once.
    void Refresh();
    // The address the error page stands for; "" while none is shown or loading.
    const std::string& FailedUrl() const { return m_failedUrl; }

    // IWebViewEvents.
    bool OnNavigationRequest(const std::string& url) override;
    void OnBeforeNavigate2(const std::string& url) override;
    void OnNewWindow3(bool& cancel, const std::string& url) override;
    void OnNavigateComplete2(const std::string& url) override;
    void OnDocumentComplete(const std::string& url, bool hasDocument) override;
    void OnTitleChange(const std::string& title) override;
    void OnWindowClosing() override;
    std::string OnLoadFailed(const LoadFailureReport& report) override;

private:
    void RetryNow();
    void OnNetworkChanged(bool available);
    void Forget();

    IWebViewEvents* m_window;
    IWebView* m_view = nullptr;
    std::string m_failedUrl;
    int m_failures = 0;          // in a row, for the failed address
    std::string m_retryAddress;  // the "重试" link of the page shown or loading
    bool m_pageLoading = false;  // the error page was handed to the view and has not committed
    bool m_pageShown = false;
    bool m_retryStarting = false;  // the next start of the failed address is the program's retry
    CDelayedTask m_retryTimer;
    CNetworkWatch m_network;
};

}  // namespace velmoor
