#include "ui/game/CPayWnd.h"

#include "app/AppMessages.h"
#include "platform/CPlatform.h"
#include "platform/MessageBox.h"
#include "ui/game/ConfirmExit.h"

namespace velmoor {

CPayWnd::CPayWnd(CWnd& parent, const std::string& payUrl) : m_parent(parent), m_payUrl(payUrl)
{
    CreateEx(WS_EX_TOOLWINDOW, "", WS_POPUP, {0, 0, 0, 0}, parent.GetSafeHwnd(), 0);
    SetParent(&parent);
}

CPayWnd::~CPayWnd()
{
    if (IsWindow())
        DestroyWindow();
    m_web.TearDown();
}

int CPayWnd::OnCreate()
{
    RECT parent{};
    m_parent.GetWindowRect(parent);
    PlaceInParent({RectWidth(parent) - kOpenFromRight, kOpenTop});
    if (!m_web.Create(*this, {0, 0, kWidth, kHeight}, kBrowserId, this))
        return 0;  // an empty panel that never shows; the game window still closes it
    m_web.SetSilent(true);
    m_web.Navigate(m_payUrl);
    return 0;
}

void CPayWnd::PlaceInParent(POINT offset)
{
    m_offset = offset;
    const POINT at = m_parent.ClientToScreen(m_offset);
    MoveWindow(at.x, at.y, kWidth, kHeight, TRUE);
}

void CPayWnd::OnDestroy()
{
    m_web.TearDown();
}

void CPayWnd::OnClosedBox()
{
    Platform().Post({m_parent.GetSafeHwnd(), WM_PAY_CLOSE, 0, 0});
}

void CPayWnd::OnDocumentComplete(const std::string&, bool hasDocument)
{
    if (hasDocument)
        ShowWindow(SW_SHOW);
}

void CPayWnd::OnNewWindow3(bool& cancel, const std::string& url)
{
    cancel = true;
    Platform().OpenUrl(url);  // web addresses only
}

BOOL CPayWnd::PreTranslateMessage(MSG* msg)
{
    return m_web.ForwardKey(*msg);
}

void CPayWnd::OnCloseKey()
{
    // Nothing of this panel is touched after the box: the launcher's close may end it.
    ConfirmExit(CWnd::FromHandle(Platform().MainWindow()));
}

}  // namespace velmoor
