#pragma once
#include <string>

#include "platform/CWnd.h"
#include "platform/IWebView.h"
#include "web/CWebHost.h"
#include "web/IJSDispatch.h"

namespace velmoor {

// The pay panel: a small borderless 238 × 270 panel under the game window's title bar showing
// the payment page. Owned by the game window, so it stays above it (and only above it) and
// follows it. Hidden until its page has loaded; the page's "closedBox" asks the game window to
// close it (WM_PAY_CLOSE).
class CPayWnd : public CWnd, public IJSDispatch, private IWebViewEvents {
public:
    static constexpr UINT kBrowserId = 132;
    static constexpr int kWidth = 238;
    static constexpr int kHeight = 270;
    // Where it opens in the game window ...
    static constexpr int kOpenFromRight = 400;
    static constexpr int kOpenTop = 40;
    // ... and where a maximise toggle of the game window puts it.
    static constexpr int kMaximiseToggleFromRight = 490;
    static constexpr int kMaximiseToggleTop = 30;

    CPayWnd(CWnd& parent, const std::string& payUrl);
    ~CPayWnd() override;

    // Moves the panel to `offset` in the parent's client coordinates; as a child of the parent
    // it keeps that offset when the parent moves.
    void PlaceInParent(POINT offset);
    POINT OffsetInParent() const { return m_offset; }
    IWebView* Page() const { return m_web.Control(); }

    BOOL PreTranslateMessage(MSG* msg) override;

    // IJSDispatch: the only request the payment page makes.
    void OnClosedBox() override;

protected:
    // Escape does nothing here; Alt+F4 and the close button ask whether to leave the program.
    CloseKeys CloseKeyRules() const override { return {KeyRule::Swallow, KeyRule::Close}; }
    void OnCloseKey() override;
    int OnCreate() override;
    void OnDestroy() override;

private:
    void OnNewWindow3(bool& cancel, const std::string& url) override;
    void OnDocumentComplete(const std::string& url, bool hasDocument) override;

    CWnd& m_parent;
    std::string m_payUrl;
    POINT m_offset{};
    CWebHost m_web{true, this};  // no scroll bars; the payment page's window.external reaches this panel
};

}  // namespace velmoor
