#pragma once
#include <string>

#include "platform/CWnd.h"
#include "platform/IWebView.h"
#include "web/CWebHost.h"
#include "web/IJSDispatch.h"

namespace velmoor {

// The customer-service notice window: a skinned 831 × 673 window over the game window showing
// the chat page under its own 30-pixel title bar (logo, header text, close button). Owned by the
// game window, which creates it on WM_VIP_SHOW and destroys it on WM_VIP_CLOSED; everything that
// closes it (its close button, the page's "API_close", the page closing itself) only posts
// WM_VIP_CLOSED to the game window.
class CVipmsgWnd : public CWnd, public IJSDispatch, private IWebViewEvents {
public:
    static constexpr UINT kBrowserId = 153;
    static constexpr int kWidth = 831;
    static constexpr int kHeight = 673;
    static constexpr int kTitleHeight = 30;

    // Creates the window, hidden, centred over `parent`. With `showWhenLoaded` it shows itself
    // once the page has loaded; without, it waits for the game window to show it.
    CVipmsgWnd(CWnd& parent, const std::string& pageUrl, bool showWhenLoaded);
    ~CVipmsgWnd() override;

    const std::string& Header() const { return m_header; }
    IWebView* Page() const { return m_web.Control(); }

    // IJSDispatch: what the chat page asks of the window.
    void OnApiClose() override;
    void OnDialogBoxTopInfo(const std::string& param) override;

private:
    CWnd& m_parent;
    std::string m_pageUrl;
    bool m_showWhenLoaded;
    std::string m_header;
    CWebHost m_web{true, this};
};

}  // namespace velmoor
