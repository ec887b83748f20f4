#include "ui/game/CVipmsgWnd.h"

#include "app/AppMessages.h"
#include "platform/CPlatform.h"

namespace velmoor {

namespace {
constexpr const char* kConnecting = "连接客服中...";
}  // namespace

CVipmsgWnd::CVipmsgWnd(CWnd& parent, const std::string& pageUrl, bool showWhenLoaded)
    : m_parent(parent), m_pageUrl(pageUrl), m_showWhenLoaded(showWhenLoaded), m_header(kConnecting)
{
    CreateEx(WS_EX_TOOLWINDOW, "", WS_POPUP, {0, 0, 0, 0}, parent.GetSafeHwnd(), 0);
}

CVipmsgWnd::~CVipmsgWnd()
{
    if (IsWindow())
        DestroyWindow();
    m_web.TearDown();
}

void CVipmsgWnd::OnApiClose()
{
    Platform().Post({m_parent.GetSafeHwnd(), WM_VIP_CLOSED, 0, 0});
}

void CVipmsgWnd::OnDialogBoxTopInfo(const std::string&) {}

}  // namespace velmoor
