#pragma once
#include <functional>
#include <string>

#include <cairo.h>

#include "platform/CWnd.h"
#include "platform/IWebView.h"
#include "support/CSkinFont.h"
#include "support/CSkinImage.h"
#include "web/CWebHost.h"
#include "web/IJSDispatch.h"

namespace velmoor {

// The customer-service notice window: a skinned 831 × 673 window over the game window showing
// the chat page under its own 30-pixel title bar (logo, header text, close button). Until the
// page has loaded, and whenever there is no page to show, a calm body of its own says why.
// Owned by the game window, which creates it and destroys it on WM_VIP_CLOSED; everything that
// closes it (its close button, the page's "API_close", the page closing itself) only posts
// WM_VIP_CLOSED to the game window, and its retry only posts WM_VIP_RETRY.
class CVipmsgWnd : public CWnd, public IJSDispatch, private IWebViewEvents {
public:
    static constexpr UINT kBrowserId = 153;
    static constexpr int kWidth = 831;
    static constexpr int kHeight = 673;
    static constexpr int kTitleHeight = 30;

    // The close button's states, which are also its frames in the button image.
    enum CloseState { CloseNormal = 0, CloseHovered = 1, ClosePressed = 2 };

    // What the window shows.
    enum class State {
        Connecting,    // no link yet: the connecting body
        Page,          // the chat page (behind the connecting body until it has loaded)
        Failed,        // no connection: a body and a header that say so, and the header's retry
        Reconnecting,  // the page's service stopped answering: the page stays, the header says so
    };

    // Creates the window, hidden, centred over `parent`, with `pageUrl` as its page, or
    // connecting when that is empty. With `showWhenLoaded` it shows itself once the page has
    // loaded; without, it waits for the game window to show it.
    CVipmsgWnd(CWnd& parent, const std::string& pageUrl, bool showWhenLoaded);
    ~CVipmsgWnd() override;

    // Loads `url` as the chat page; the page is shown once it has loaded.
    void ShowPage(const std::string& url);
    void ShowConnecting();
    void ShowFailed();
    void ShowReconnecting();

    State GetState() const { return m_state; }
    const std::string& PageUrl() const { return m_pageUrl; }
    bool IsPageShown() const { return m_pageShown; }
    const std::string& Header() const { return m_header; }
    IWebView* Page() const { return m_web.Control(); }

    // Runs when the page reports its agent offline: the owner stops the VIP badge's flashing.
    void SetOnOffline(std::function<void()> onOffline) { m_onOffline = std::move(onOffline); }

    // IJSDispatch: what the chat page asks of the window.
    void OnApiClose() override;
    void OnDialogBoxTopInfo(const std::string& param) override;

    BOOL PreTranslateMessage(MSG* msg) override;

    // What tests look at.
    CloseState CloseButtonState() const { return m_closeState; }
    const RECT& CloseButtonRect() const { return m_closeRect; }
    const RECT& RetryRect() const { return m_retryRect; }  // empty unless failed
    // Draws the whole window as WM_PAINT does.
    void Paint(cairo_t* cr) const;

protected:
    // Escape does nothing here; Alt+F4 and the close button ask whether to leave the program.
    CloseKeys CloseKeyRules() const override { return {KeyRule::Swallow, KeyRule::Close}; }
    void OnCloseKey() override;
    int OnCreate() override;
    void OnDestroy() override;
    void OnPaint(cairo_t* cr) override { Paint(cr); }
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;

private:
    // IWebViewEvents.
    void OnNewWindow3(bool& cancel, const std::string& url) override;
    void OnDocumentComplete(const std::string& url, bool hasDocument) override;
    void OnWindowClosing() override;

    void LoadImages();
    void CentreOverParent();
    void SetCloseState(CloseState state);
    void PostClosed();
    void SetState(State state, const char* header);
    void SetPageShown(bool shown);
    void DrawBody(cairo_t* cr) const;
    void DrawRetry(cairo_t* cr) const;

    CWnd& m_parent;
    std::string m_pageUrl;
    bool m_showWhenLoaded;
    State m_state = State::Connecting;
    bool m_pageShown = false;
    std::string m_header;
    CloseState m_closeState = CloseNormal;
    RECT m_closeRect{};
    RECT m_retryRect{};
    CSkinImage m_logo;
    CSkinImage m_closeImage;
    CSkinImage m_titleImage;
    std::unique_ptr<CSkinFont> m_headerFont;
    std::unique_ptr<CSkinFont> m_bodyFont;
    std::function<void()> m_onOffline;
    CWebHost m_web{true, this};  // no scroll bars; the chat page's window.external reaches this window
};

}  // namespace velmoor
