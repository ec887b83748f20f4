/*
 * Records what the program asks of a test web view, and lets a test replay engine events through
 * the view's event sink. FireLoad chains the before, commit and finish events. FireLoadFailed asks
 * the sink for a replacement page, then replays a completion without a document followed by a
 * normal commit. ScriptCall turns UTF-8 text into script values, sends them through the host's
 * external object, and turns the result back into text.
 */
#include "tests/fake/CFakeWebView.h"

#include "support/TextCoding.h"

#include <algorithm>

namespace velmoor {

CFakeWebView::CFakeWebView(const WebViewParams& params, std::vector<CFakeWebView*>& registry)
    : m_registry(registry), m_events(params.events), m_rect(params.rect), m_id(params.id)
{
    m_registry.push_back(this);
}

CFakeWebView::~CFakeWebView()
{
    std::erase(m_registry, this);
}

void CFakeWebView::Navigate2(const std::string& url)
{
    m_navigations.push_back(url);
}

bool CFakeWebView::TranslateAcceleratorKey(const MSG& msg)
{
    m_offeredKeys.push_back(static_cast<UINT>(msg.wParam));
    // Records each key's wParam for tests but never consumes the key, so the caller goes on
    // handling every key.
    return false;
}

bool CFakeWebView::FireBeforeNavigate2(const std::string& url)
{
    if (m_events == nullptr)
        return true;
    // A refused navigation stops here, before OnBeforeNavigate2, so the sink never hears of it as
    // started.
    if (!m_events->OnNavigationRequest(url))
        return false;
    m_events->OnBeforeNavigate2(url);
    return true;
}

bool CFakeWebView::FireNewWindow3(const std::string& url)
{
    bool cancel = false;
    if (m_events)
        m_events->OnNewWindow3(cancel, url);
    return cancel;
}

void CFakeWebView::FireNavigateComplete2(const std::string& url)
{
    m_url = url;
    // A commit clears any error page, so ShownErrorPage only reports the page of the latest
    // failure that has not been replaced.
    m_errorPage.clear();
    if (m_events)
        m_events->OnNavigateComplete2(url);
}

void CFakeWebView::FireDocumentComplete(const std::string& url, bool hasDocument)
{
    if (m_events)
        m_events->OnDocumentComplete(url, hasDocument);
}

void CFakeWebView::FireWindowClosing()
{
    if (m_events)
        m_events->OnWindowClosing();
}

void CFakeWebView::FireLoad(const std::string& url)
{
    if (!FireBeforeNavigate2(url))
        return;
    FireNavigateComplete2(url);
    FireDocumentComplete(url);
}

bool CFakeWebView::FireLoadFailed(const LoadFailureReport& report)
{
    const std::string page = m_events ? m_events->OnLoadFailed(report) : std::string();
    if (page.empty())
        return false;
    // This follows the engine's order: the failed document finishes without a document, then the
    // error page commits at the same url. The commit clears m_errorPage, so the page is stored
    // only after it.
    FireDocumentComplete(report.url, false);
    FireNavigateComplete2(report.url);
    m_errorPage = page;
    FireDocumentComplete(report.url);
    return true;
}

bool CFakeWebView::ScriptCall(const std::string& name, const std::vector<std::string>& args, std::string* result)
{
    std::vector<ScriptValue> values;
    // Each argument reaches script as a string; the name and the texts are converted from UTF-8 to
    // UTF-16.
    for (const std::string& arg : args)
        values.push_back(ScriptValue::MakeString(Utf8ToUtf16(arg)));
    ScriptValue value;
    const bool ok = ScriptCallValues(Utf8ToUtf16(name), values, &value);
    if (result) {
        // Kinds other than string, int32, double and boolean give an empty result text.
        switch (value.GetKind()) {
        case ScriptValue::Kind::String: *result = Utf16ToUtf8(value.Text()); break;
        case ScriptValue::Kind::Int32: *result = std::to_string(value.Int32()); break;
        case ScriptValue::Kind::Double: *result = ScriptNumberText(value.Double()); break;
        case ScriptValue::Kind::Boolean: *result = value.Flag() ? "true" : "false"; break;
        default: result->clear(); break;
        }
    }
    return ok;
}

bool CFakeWebView::ScriptCallValues(const std::u16string& name, const std::vector<ScriptValue>& args,
                                     ScriptValue* result)
{
    // Resetting first means a refused call leaves an empty value rather than a stale one.
    if (result)
        *result = {};
    // As on a page, the call fails before anything runs when there is no host, no external object
    // or no such member.
    if (m_host == nullptr || !m_host->HasExternal() || !m_host->HasExternalMember(name))
        return false;
    ScriptValue value;
    const bool ok = m_host->CallExternal(name, args, value);
    if (result)
        *result = value;
    return ok;
}

}  // namespace velmoor
