#include "ui/game/CVipmsgWnd.h"

#include "app/AppMessages.h"
#include "platform/CPlatform.h"
#include "platform/MessageBox.h"
#include "support/SkinDraw.h"
#include "ui/game/ConfirmExit.h"
#include "ui/game/VipHeader.h"

namespace velmoor {

namespace {

constexpr const char* kConnecting = "正在连接客服…";
constexpr const char* kFailed = "无法连接客服，请稍后重试";
constexpr const char* kReconnecting = "客服连接中断，正在重连…";
constexpr const char* kRetry = "重试";

constexpr int kLogoImageId = 156;
constexpr int kCloseImageId = 155;
constexpr int kTitleImageId = 154;

constexpr RECT kLogoRect{10, 1, 10 + 22, 1 + 26};
constexpr int kCloseTop = 2;
constexpr int kCloseFrameWidth = 40;  // one frame of the close-button strip, also its size when the image is missing
constexpr int kCloseFrameHeight = 20;
constexpr int kHeaderFontPixels = 13;
constexpr POINT kHeaderOrigin{35, 10};
constexpr std::uint32_t kHeaderColour = 0xFF000000;
// The window class's background (the button-face colour), seen where no page covers the window.
constexpr std::uint32_t kButtonFace = 0xFFF0F0F0;
// The body shown in place of the page: the title bar's palest blue, the logo and a line of text.
constexpr std::uint32_t kBodyColour = 0xFFF3F8FE;
constexpr std::uint32_t kBodyTextColour = 0xFF52647C;
constexpr int kBodyFontPixels = 14;
constexpr SIZE kBodyLogoSize{39, 47};
constexpr int kBodyLogoGap = 14;  // between the logo and the text
// The header's retry: link-coloured text left of the close button.
constexpr std::uint32_t kRetryColour = 0xFF1A4FA0;
constexpr int kRetryWidth = 36;
constexpr int kRetryGap = 12;  // between the retry and the close button
constexpr int kRetryTop = 8;
constexpr int kRetryHeight = 18;
constexpr int kUnderlineBelowText = 1;

// Key messages carry a virtual-key code in wParam; other messages (the mouse's button flags)
// must not be mistaken for Backspace or Enter.
constexpr UINT kKeyMessageFirst = WM_KEYDOWN;
constexpr UINT kKeyMessageLast = 0x0109;  // WM_KEYLAST

bool IsKeyMessage(const MSG& msg)
{
    return msg.message >= kKeyMessageFirst && msg.message <= kKeyMessageLast;
}

}  // namespace

CVipmsgWnd::CVipmsgWnd(CWnd& parent, const std::string& pageUrl, bool showWhenLoaded)
    : m_parent(parent),
      m_pageUrl(pageUrl),
      m_showWhenLoaded(showWhenLoaded),
      m_header(kConnecting),
      m_closeRect{kWidth - kCloseFrameWidth, kCloseTop, kWidth, kCloseTop + kCloseFrameHeight},
      m_retryRect{}
{
    CreateEx(WS_EX_TOOLWINDOW, "", WS_POPUP, {0, 0, 0, 0}, parent.GetSafeHwnd(), 0);
    SetParent(&parent);
}

CVipmsgWnd::~CVipmsgWnd()
{
    if (IsWindow())
        DestroyWindow();
    m_web.TearDown();
}

int CVipmsgWnd::OnCreate()
{
    LoadImages();
    CentreOverParent();
    m_headerFont = std::make_unique<CSkinFont>("宋体", kHeaderFontPixels, FontStyle::Bold);
    m_bodyFont = std::make_unique<CSkinFont>("宋体", kBodyFontPixels, FontStyle::Regular);
    // Without a browser the window keeps its title bar and body, and its close button still works.
    if (m_web.Create(*this, {0, kTitleHeight, kWidth, kHeight}, kBrowserId, this)) {
        m_web.SetSilent(true);
        SetPageShown(false);
    }
    if (!m_pageUrl.empty())
        ShowPage(m_pageUrl);
    return 0;
}

// ---- states ----

void CVipmsgWnd::ShowPage(const std::string& url)
{
    m_pageUrl = url;
    SetState(State::Page, kConnecting);
    // Half a page is not shown: the view stays hidden, the connecting body in its place, until
    // the page has loaded.
    SetPageShown(false);
    if (m_web.IsWindow())
        m_web.Navigate(url);
}

void CVipmsgWnd::ShowConnecting()
{
    SetState(State::Connecting, kConnecting);
    SetPageShown(false);
}

void CVipmsgWnd::ShowFailed()
{
    SetState(State::Failed, kFailed);
    SetPageShown(false);
}

void CVipmsgWnd::ShowReconnecting()
{
    // The page stays as it was: what the player wrote remains readable.
    if (m_state == State::Page)
        SetState(State::Reconnecting, kReconnecting);
}

void CVipmsgWnd::SetState(State state, const char* header)
{
    m_state = state;
    m_header = header;
    const int closeLeft = m_closeRect.left;
    m_retryRect = state == State::Failed
                      ? RECT{closeLeft - kRetryGap - kRetryWidth, kRetryTop, closeLeft - kRetryGap, kRetryTop + kRetryHeight}
                      : RECT{};
    Invalidate();
}

void CVipmsgWnd::SetPageShown(bool shown)
{
    m_pageShown = shown;
    if (IWebView* page = m_web.Control())
        page->SetVisible(shown);
    Invalidate();
}

void CVipmsgWnd::LoadImages()
{
    LoadPngImage(kLogoImageId, m_logo);
    LoadPngImage(kCloseImageId, m_closeImage);
    LoadPngImage(kTitleImageId, m_titleImage);
    // The button sits at the right edge, as wide as its image; a missing image keeps the
    // designed width so the window can still be closed.
    const int closeWidth = m_closeImage.IsEmpty() ? kCloseFrameWidth : m_closeImage.Width();
    m_closeRect = {kWidth - closeWidth, kCloseTop, kWidth, kCloseTop + kCloseFrameHeight};
}

// Centred on the owner's outer rectangle. The owner is a top-level window, so the offset is
// taken from its screen position.
void CVipmsgWnd::CentreOverParent()
{
    RECT owner{};
    m_parent.GetWindowRect(owner);
    const int x = owner.left + (RectWidth(owner) - kWidth) / 2;
    const int y = owner.top + (RectHeight(owner) - kHeight) / 2;
    MoveWindow(x, y, kWidth, kHeight, FALSE);
}

void CVipmsgWnd::OnDestroy()
{
    m_logo.Reset();
    m_closeImage.Reset();
    m_titleImage.Reset();
    m_headerFont.reset();
    m_bodyFont.reset();
    m_web.TearDown();
}

// ---- painting ----

void CVipmsgWnd::Paint(cairo_t* cr) const
{
    FillSolid(cr, {0, 0, kWidth, kHeight}, kButtonFace);
    // Also below a shown page: an engine's view is transparent until its first frame, so the
    // body stands in for the page until the page has painted.
    DrawBody(cr);
    if (!m_titleImage.IsEmpty())
        DrawImagePart(cr, m_titleImage, {0, 0, kWidth, kTitleHeight}, {0, 0, m_titleImage.Width(), m_titleImage.Height()});
    DrawImage(cr, m_logo, kLogoRect);
    if (!m_closeImage.IsEmpty()) {
        const int w = m_closeImage.Width();
        const int top = kCloseFrameHeight * m_closeState;
        DrawImagePart(cr, m_closeImage, m_closeRect, {0, top, w, top + kCloseFrameHeight});
    }
    if (m_headerFont)
        DrawString(cr, m_header, *m_headerFont, kHeaderOrigin, kHeaderColour);
    if (m_state == State::Failed)
        DrawRetry(cr);
}

void CVipmsgWnd::DrawBody(cairo_t* cr) const
{
    FillSolid(cr, {0, kTitleHeight, kWidth, kHeight}, kBodyColour);
    if (!m_bodyFont)
        return;
    const std::string text = m_state == State::Failed ? kFailed : m_state == State::Reconnecting ? kReconnecting : kConnecting;
    const SIZE size = MeasureString(cr, text, *m_bodyFont);
    const int middleX = kWidth / 2;
    const int middleY = (kTitleHeight + kHeight) / 2;
    const int logoTop = middleY - (kBodyLogoSize.cy + kBodyLogoGap + size.cy) / 2;
    DrawImage(cr, m_logo, {middleX - kBodyLogoSize.cx / 2, logoTop, middleX - kBodyLogoSize.cx / 2 + kBodyLogoSize.cx,
                           logoTop + kBodyLogoSize.cy});
    DrawString(cr, text, *m_bodyFont, {middleX - size.cx / 2, logoTop + kBodyLogoSize.cy + kBodyLogoGap}, kBodyTextColour);
}

void CVipmsgWnd::DrawRetry(cairo_t* cr) const
{
    if (!m_headerFont)
        return;
    const SIZE size = MeasureString(cr, kRetry, *m_headerFont);
    const POINT origin{m_retryRect.left + (RectWidth(m_retryRect) - size.cx) / 2, m_retryRect.top};
    DrawString(cr, kRetry, *m_headerFont, origin, kRetryColour);
    const int underline = origin.y + size.cy + kUnderlineBelowText;
    FillSolid(cr, {origin.x, underline, origin.x + size.cx, underline + 1}, kRetryColour);
}

// ---- close button ----

void CVipmsgWnd::SetCloseState(CloseState state)
{
    if (m_closeState == state)
        return;
    m_closeState = state;
    InvalidateRect(&m_closeRect);
}

void CVipmsgWnd::OnMouseMove(UINT, POINT point)
{
    if (!PtInRect(m_closeRect, point))
        SetCloseState(CloseNormal);
    else if (m_closeState == CloseNormal)
        SetCloseState(CloseHovered);
}

void CVipmsgWnd::OnLButtonDown(UINT, POINT point)
{
    if (m_state == State::Failed && PtInRect(m_retryRect, point)) {
        // The game window asks for the link again and tells this window how it went.
        Platform().Post({m_parent.GetSafeHwnd(), WM_VIP_RETRY, 0, 0});
        return;
    }
    if (!PtInRect(m_closeRect, point)) {
        SendMsg(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
        return;
    }
    if (m_closeState == CloseHovered)
        SetCloseState(ClosePressed);
}

// A release on the button closes the window even when the press began elsewhere.
void CVipmsgWnd::OnLButtonUp(UINT, POINT point)
{
    if (!PtInRect(m_closeRect, point))
        return;
    SetCloseState(CloseNormal);
    PostClosed();
}

// ---- page ----

void CVipmsgWnd::PostClosed()
{
    // The game window closes and deletes this window when the message arrives.
    Platform().Post({m_parent.GetSafeHwnd(), WM_VIP_CLOSED, 0, 0});
}

void CVipmsgWnd::OnApiClose()
{
    PostClosed();
}

void CVipmsgWnd::OnDialogBoxTopInfo(const std::string& param)
{
    if (m_state != State::Page)
        return;  // the header says why there is no page until there is one again
    const VipHeaderUpdate update = UpdateVipHeader(m_header, param);
    if (!update.changed)
        return;
    m_header = update.header;
    Invalidate();
    if (update.stopFlashing && m_onOffline)
        m_onOffline();
}

void CVipmsgWnd::OnDocumentComplete(const std::string&, bool hasDocument)
{
    if (!hasDocument || m_state != State::Page)
        return;
    SetPageShown(true);
    if (m_showWhenLoaded)
        ShowWindow(SW_SHOW);
}

void CVipmsgWnd::OnNewWindow3(bool& cancel, const std::string& url)
{
    cancel = true;
    Platform().OpenUrl(url);  // the default browser, web addresses only
}

void CVipmsgWnd::OnWindowClosing()
{
    PostClosed();
}

// ---- keys ----

BOOL CVipmsgWnd::PreTranslateMessage(MSG* msg)
{
    if (IsKeyMessage(*msg) && msg->wParam == VK_BACK)
        return FALSE;  // edits the page's text; never offered as "back"
    if (IsKeyMessage(*msg) && msg->wParam == VK_RETURN) {
        m_web.ForwardKey(*msg);
        return TRUE;  // for the page only
    }
    return m_web.ForwardKey(*msg);
}

void CVipmsgWnd::OnCloseKey()
{
    // Nothing of this window is touched after the box: the launcher's close may end it.
    ConfirmExit(CWnd::FromHandle(Platform().MainWindow()));
}

}  // namespace velmoor
