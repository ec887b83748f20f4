#include "platform/win32/web/CEnginelessView.h"

namespace velmoor {

namespace {

constexpr wchar_t kMessage[] = L"无法显示网页\n\n系统的网页浏览组件不可用。";
// Space between the area's edge and the text, in pixels.
constexpr int kMargin = 24;

void PaintMessage(HDC dc, const RECT& area)
{
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = area;
    InflateRect(&text, -kMargin, -kMargin);
    DrawTextW(dc, kMessage, -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previous);
}

}  // namespace

std::unique_ptr<CEnginelessView> CEnginelessView::Create(HWND parent, const WebViewParams& params)
{
    std::unique_ptr<CEnginelessView> view(new CEnginelessView(params.events));
    if (!view->m_window.Create(parent, params.rect, params.id))
        return nullptr;
    view->m_window.SetPainter(PaintMessage);
    return view;
}

void CEnginelessView::Navigate2(const std::string& url)
{
    m_url = url;
    // As an engine reports a load: after the caller's own step.
    m_window.PostTask([this, url] { FailLoad(url); });
}

void CEnginelessView::Refresh()
{
    if (!m_url.empty())
        Navigate2(m_url);
}

bool CEnginelessView::EvaluateScript(const std::string&, std::string& result)
{
    result.clear();
    return false;
}

void CEnginelessView::FailLoad(const std::string& url)
{
    if (m_events == nullptr)
        return;
    const std::weak_ptr<int> alive = m_lifetime;
    if (!m_events->OnNavigationRequest(url) || alive.expired())
        return;
    m_events->OnBeforeNavigate2(url);
    // Whatever page the program would give cannot be shown here; the area keeps its message.
    if (!alive.expired())
        m_events->OnLoadFailed({url, LoadFailure::Other, 0, true});
    if (!alive.expired())
        m_events->OnDocumentComplete(url, false);
}

}  // namespace velmoor
