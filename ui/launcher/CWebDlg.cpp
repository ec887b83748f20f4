#include "ui/launcher/CWebDlg.h"

#include <memory>

#include "app/AppMessages.h"
#include "platform/StartupTrace.h"
#include "support/PercentEncode.h"
#include "support/PortalAddress.h"
#include "ui/launcher/CMainWnd.h"
#include "ui/launcher/LauncherIds.h"

namespace velmoor {

std::string AccessPageAddress(const std::string& uid, const std::string& suid)
{
    // The ids come from a downloaded file's name: escaped, they cannot add to the query.
    return PortalAddress(PortalSite::Web,
                         "/game/s/wdAccess/?name=tavu&uid=" + PercentEncode(uid, IsNotUnreserved) + "&suid=" + PercentEncode(suid, IsNotUnreserved));
}

bool IsGameLink(const std::string& url)
{
    return url.find("client=1") != std::string::npos && url != "javascript:void(0);";
}

OpenGamePieces SplitOpenGameArgument(const std::string& text)
{
    const auto bar = text.find('|');
    if (bar == std::string::npos)
        return {text, {}, {}};
    const auto second = text.find('|', bar + 1);
    if (second == std::string::npos)
        return {text.substr(0, bar), {}, text.substr(bar + 1)};
    return {text.substr(0, bar), text.substr(bar + 1, second - bar - 1), text.substr(second + 1)};
}

CWebDlg::CWebDlg(CMainWnd*) : CDialog(IDD_ACCESS), m_web(false, this)  // the page may scroll
{
}

CWebDlg::~CWebDlg()
{
    if (m_web.ClientSite() != nullptr || m_web.IsWindow() || IsWindow())
        OnCancel();
}

BOOL CWebDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetClientRect(m_pageRect);
    if (g_pMainWnd != nullptr) {
        m_pageRect.right = g_pMainWnd->WebArea.right - 4;
        m_pageRect.bottom = g_pMainWnd->WebArea.bottom;
    }
    if (!m_web.Create(*this, m_pageRect, kBrowserId, this)) {
        DestroyWindow();
        return FALSE;
    }
    const std::string url = g_pMainWnd ? AccessPageAddress(g_pMainWnd->Uid, g_pMainWnd->Suid) : AccessPageAddress("", "");
    // A log-in form and a server list: the graphics processor's start would only slow the first
    // load and cost memory.
    if (IWebView* view = m_web.Control())
        view->UseSoftwareDrawing();
    m_web.SetSilent(true);
    m_homeUrl = url;
    TraceStartup("web-view-created");
    NavigateHome();
    TraceStartup("navigate");
    m_navigated = true;
    return TRUE;
}

void CWebDlg::NavigateHome()
{
    // The first navigation happens while the dialog is still hidden; later ones only when shown.
    if (m_web.IsWindow() && (IsWindowVisible() || !m_navigated))
        m_web.Navigate(m_homeUrl);
}

void CWebDlg::Refresh()
{
    m_web.Refresh();
}

void CWebDlg::OnCancel()
{
    m_web.TearDown();
    if (IsWindow())
        CDialog::OnCancel();  // a modeless dialog's end destroys its window
    if (IsWindow())
        DestroyWindow();
}

void CWebDlg::OnSize(UINT, int cx, int cy)
{
    if (!m_web.IsWindow())
        return;
    m_pageRect = {0, 0, cx, cy};
    m_web.MoveWindow(m_pageRect);
}

BOOL CWebDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F5)
        return TRUE;  // the page cannot be reloaded by the user
    if (msg->wParam == VK_BACK)
        return CDialog::PreTranslateMessage(msg);  // edits text, never navigates back
    return m_web.ForwardKey(*msg);
}

void CWebDlg::OnCloseKey()
{
    ConfirmExit(g_pMainWnd);
}

void CWebDlg::RequestGame()
{
    if (g_pMainWnd != nullptr)
        g_pMainWnd->SendMsg(WM_GAME_OPEN);
}

void CWebDlg::OnBeforeNavigate2(const std::string& url)
{
    m_lastUrl = url;
    if (!IsGameLink(url) || g_pMainWnd == nullptr)
        return;
    g_pMainWnd->GameUrl = url;
    RequestGame();
}

void CWebDlg::OnNewWindow3(bool& cancel, const std::string& url)
{
    cancel = true;  // no browser window of the engine's ever opens
    m_lastUrl = url;
    if (IsGameLink(url)) {
        if (g_pMainWnd != nullptr)
            g_pMainWnd->GameUrl = url;
        return;
    }
    Platform().OpenUrl(url);  // which lets only web addresses out
}

void CWebDlg::OnNavigateComplete2(const std::string& url)
{
    TraceStartup("page-committed");
    m_lastUrl = url;
}

void CWebDlg::OnDocumentComplete(const std::string&, bool hasDocument)
{
    if (!hasDocument || g_pMainWnd == nullptr || !g_pMainWnd->PageLoadPending)
        return;
    TraceStartup("page-loaded");
    g_pMainWnd->PageLoadPending = 0;
    g_pMainWnd->CompleteStartLater();
    // Over a hidden launcher the page would float alone; the launcher shows it when it shows.
    if (g_pMainWnd->IsWindowVisible()) {
        ShowWindow(SW_SHOW);
        g_pMainWnd->PlaceAccessDialog();  // once mapped: the window system keeps a hidden one's old place
    }
}

void CWebDlg::OnOpenGameWindowNew(const std::string& a1, const std::string&, const std::string& a3, int)
{
    if (g_pMainWnd == nullptr)
        return;
    g_pMainWnd->GameUrl = a1;
    g_pMainWnd->ServerName = a3;
    RequestGame();
}

void CWebDlg::OnOpenGame(const std::string& param)
{
    if (g_pMainWnd == nullptr)
        return;
    const OpenGamePieces pieces = SplitOpenGameArgument(param);
    g_pMainWnd->GameUrl = pieces.first;
    g_pMainWnd->ServerName = pieces.third;
    RequestGame();
}

void CWebDlg::OnAccountRegisterSuccess(const std::string& param)
{
    if (g_pMainWnd == nullptr || g_pMainWnd->RegistrationRecorded != 0 || (param != "1" && param != "2"))
        return;
    g_pMainWnd->RegistrationRecorded = 1;
    g_pMainWnd->RecordRegistration();
}

void CWebDlg::OnShowIM(const std::string& param)
{
    if (g_pMainWnd == nullptr)
        return;
    g_pMainWnd->VipUserText = param;
    g_pMainWnd->PostMsg(WM_VIP_USERINFO);
}

void CWebDlg::OnOpenPay(const std::string& param)
{
    if (g_pMainWnd != nullptr)
        g_pMainWnd->PayUrl = param;
}

}  // namespace velmoor
