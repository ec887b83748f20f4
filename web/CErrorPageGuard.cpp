/*
 * Sits between a web view and its window's event handler: most events pass straight through, but a
 * load failure that ReplacesPage accepts becomes an error page whose retry link carries a fresh
 * random address. The failed address, the failure count and three flags follow the error page from
 * its load to its commit and through retries. A retry comes from the timer, the retry link, a
 * returning network or Refresh, and a real page's commit or a new Navigate clears all of it.
 */
#include "web/CErrorPageGuard.h"

#include <cstdio>
#include <random>

#include "web/ErrorPage.h"

namespace velmoor {

namespace {

constexpr UINT kMillisecondsPerSecond = 1000;
constexpr int kSecretWords = 4;  // 128 bits

// A fresh secret for one error page's retry link.
std::string NewRetryAddress()
{
    std::random_device source;
    std::string address(kRetryScheme);
    char word[9];
    for (int i = 0; i < kSecretWords; ++i) {
        // Each word is eight hex digits from one draw; nine bytes leave room for the terminator.
        std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(source()));
        address += word;
    }
    return address;
}

}  // namespace

CErrorPageGuard::CErrorPageGuard(IWebViewEvents* window) : m_window(window)
{
    m_network.Start([this](bool available) { OnNetworkChanged(available); });
}

void CErrorPageGuard::Navigate(const std::string& url)
{
    Forget();
    if (m_view)
        m_view->Navigate2(url);
}

void CErrorPageGuard::Refresh()
{
    if (!m_failedUrl.empty())
        RetryNow();
    else if (m_view)
        m_view->Refresh();
}

void CErrorPageGuard::RetryNow()
{
    m_retryTimer.Cancel();
    if (m_failedUrl.empty() || m_view == nullptr)
        return;
    // The error page stays until the page it stands for commits, so a retry never shows a blank.
    m_retryStarting = true;
    m_view->Navigate2(m_failedUrl);
}

void CErrorPageGuard::OnNetworkChanged(bool available)
{
    if (available && m_pageShown)
        RetryNow();
}

void CErrorPageGuard::Forget()
{
    m_retryTimer.Cancel();
    m_failedUrl.clear();
    m_failures = 0;
    m_retryAddress.clear();
    m_pageLoading = false;
    m_pageShown = false;
    m_retryStarting = false;
}

bool CErrorPageGuard::OnNavigationRequest(const std::string& url)
{
    // Other addresses are the window's to decide, and are allowed when there is no window. A retry
    // address is always refused; only the current error page's address, while that page is shown,
    // starts a retry, so a link from an older error page does nothing.
    if (!url.starts_with(kRetryScheme))
        return m_window == nullptr || m_window->OnNavigationRequest(url);
    // Run after the engine has dropped this navigation, not inside its decision.
    if (m_pageShown && url == m_retryAddress)
        m_retryTimer.Start(0, [this] { RetryNow(); });
    return false;
}

void CErrorPageGuard::OnBeforeNavigate2(const std::string& url)
{
    // Cleared on every start, so only the navigation right after RetryNow can count as the retry.
    const bool ownRetry = m_retryStarting && url == m_failedUrl;
    m_retryStarting = false;
    if (ownRetry)
        return;  // the window saw this address start already
    m_pageLoading = false;  // another navigation takes the place of the error page's load
    if (m_window)
        m_window->OnBeforeNavigate2(url);
}

void CErrorPageGuard::OnNewWindow3(bool& cancel, const std::string& url)
{
    if (m_window)
        m_window->OnNewWindow3(cancel, url);
}

void CErrorPageGuard::OnNavigateComplete2(const std::string& url)
{
    if (m_pageLoading) {
        m_pageLoading = false;
        m_pageShown = true;
    } else {
        Forget();  // a real page is in
    }
    if (m_window)
        m_window->OnNavigateComplete2(url);
}

void CErrorPageGuard::OnDocumentComplete(const std::string& url, bool hasDocument)
{
    if (m_window)
        m_window->OnDocumentComplete(url, hasDocument);
}

void CErrorPageGuard::OnTitleChange(const std::string& title)
{
    if (m_window)
        m_window->OnTitleChange(title);
}

void CErrorPageGuard::OnWindowClosing()
{
    if (m_window)
        m_window->OnWindowClosing();
}

std::string CErrorPageGuard::OnLoadFailed(const LoadFailureReport& report)
{
    if (!ReplacesPage(report))
        return m_window ? m_window->OnLoadFailed(report) : std::string();
    // Example: a second failure of the same address makes m_failures 2; a failure of another
    // address starts again at 1.
    if (report.url != m_failedUrl)
        m_failures = 0;
    m_failedUrl = report.url;
    ++m_failures;
    m_retryAddress = NewRetryAddress();
    m_pageLoading = true;
    m_pageShown = false;
    m_retryStarting = false;
    const unsigned delay = RetryDelaySeconds(m_failures);
    // The timer retries after the same delay the error page is given, converted to milliseconds.
    m_retryTimer.Start(delay * kMillisecondsPerSecond, [this] { RetryNow(); });
    return ErrorPageHtml(report, m_retryAddress, delay);
}

}  // namespace velmoor
