/*
 * Keeps the client site's life and the browser control's life in the order a web window needs: the
 * site and its bridge exist from construction, the control is created later, and TearDown ends
 * both.
 */
#include "web/CWebHost.h"

#include <memory>

#include "web/CJSDispatch.h"
#include "web/CWebCtrlInterFace.h"

namespace velmoor {

CWebHost::CWebHost(bool noScroll, IJSDispatch* bridgeTarget) : m_site(new CWebCtrlInterFace(noScroll))
{
    if (bridgeTarget != nullptr)
        m_site->SetExternal(std::make_unique<CJSDispatch>(bridgeTarget));
    // The new site starts at zero references; this one is the window's, released in TearDown.
    m_site->AddRef();
}

CWebHost::~CWebHost()
{
    TearDown();
}

bool CWebHost::Create(CWnd& parent, const RECT& rect, UINT id, IWebViewEvents* events)
{
    // A torn-down host has no site to install, so it creates no control.
    if (m_site == nullptr || !m_browser.CreateControl(parent, rect, id, events))
        return false;
    if (!m_browser.InstallClientSite(m_site)) {
        m_browser.DestroyWindow();
        return false;
    }
    return true;
}

void CWebHost::SetSilent(bool silent)
{
    m_browser.SetSilent(silent);
}

void CWebHost::Navigate(const std::string& url)
{
    m_browser.Navigate(url);
}

void CWebHost::Refresh()
{
    m_browser.Refresh();
}

void CWebHost::MoveWindow(const RECT& rect)
{
    m_browser.MoveWindow(rect);
}

BOOL CWebHost::ForwardKey(const MSG& msg)
{
    if (IWebView* view = m_browser.Control())
        view->TranslateAccelerator(msg);
    return FALSE;
}

void CWebHost::TearDown()
{
    if (m_site != nullptr) {
        // The field is cleared before Release so that a second TearDown skips it. The site lives
        // on while the control still holds its own reference.
        CWebCtrlInterFace* site = m_site;
        m_site = nullptr;
        site->Release();
    }
    if (IWebView* view = m_browser.Control())
        view->Stop();
    m_browser.DestroyWindow();  // the control lets its client site go with it
}

}  // namespace velmoor
