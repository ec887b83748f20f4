/*
 * Wraps a WebKitGTK view placed in a GtkFixed container and turns its signals into the program's
 * web view events. Each view is tied to its object through object data, so the shared engine's
 * scheme handler can send bridge requests to AnswerBridgeRequest. SetHost rebuilds the injected
 * bridge script and style sheet for the current host. Policy decisions ask the events sink whether
 * navigation may go on. On HTTP or network failures the sink may supply a replacement page, and
 * m_pageForAnswer carries that page from DecideResponse to the load failure that follows. Keys
 * offered through TranslateAcceleratorKey are remembered, so GTK's later delivery of the same
 * press is swallowed.
 */
#include "platform/gtk/CGtkWebView.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/gtk/CGtkWebEngine.h"
#include "platform/gtk/WebKitBridge.h"

namespace velmoor {

namespace {

// Object data key linking the WebKit widget back to its CGtkWebView; it is set in the constructor
// and cleared in the destructor.
constexpr const char* kViewKey = "velmoor-web-view";

// Pages shown without scroll bars.
constexpr const char* kNoScrollSheet =
    "::-webkit-scrollbar { display: none !important; width: 0 !important; height: 0 !important; }";

// Turns a possibly null C string from GLib or WebKit into an empty std::string rather than
// undefined behaviour.
std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

std::unique_ptr<CGtkWebView> CGtkWebView::Create(GtkFixed* container, const WebViewParams& params)
{
    // Without a container there is nothing to put the view in, so no object is made.
    if (container == nullptr)
        return nullptr;
    return std::unique_ptr<CGtkWebView>(new CGtkWebView(container, params));
}

CGtkWebView::CGtkWebView(GtkFixed* container, const WebViewParams& params) : m_container(container), m_events(params.events)
{
    // The container is referenced so that it outlives the view; the destructor releases it last.
    g_object_ref(m_container);
    m_content = webkit_user_content_manager_new();
    m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", CGtkWebEngine::Get().Context(),
                                          "user-content-manager", m_content, nullptr));
    // Sinking the floating reference makes this object an owner of the view, independent of the
    // container; the destructor destroys the view and then drops this reference.
    g_object_ref_sink(m_view);
    // Lets FromWidget recover this object from the widget alone, which is all the engine's scheme
    // handler has.
    g_object_set_data(G_OBJECT(m_view), kViewKey, this);
    WebKitSettings* settings = webkit_web_view_get_settings(m_view);
    // Script may ask for windows; whether anything opens is the host's decision (NewWindow3).
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);

    g_signal_connect(m_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(m_view, "create", G_CALLBACK(OnCreate), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(OnLoadFailed), this);
    g_signal_connect(m_view, "load-failed-with-tls-errors", G_CALLBACK(OnTlsFailed), this);
    g_signal_connect(m_view, "notify::title", G_CALLBACK(OnTitle), this);
    g_signal_connect(m_view, "close", G_CALLBACK(OnClose), this);
    g_signal_connect(m_view, "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(m_view, "script-dialog", G_CALLBACK(OnScriptDialog), this);
    // Messages under this detail reach OnScriptMessage only while a handler is registered;
    // ApplyHost registers and unregisters it according to the host.
    g_signal_connect(m_content, "script-message-received::velmoorExternal", G_CALLBACK(OnScriptMessage), this);
    // Connected before the widget's own key handling, so OnKeyPress can stop a press the page
    // already received through TranslateAcceleratorKey.
    g_signal_connect(m_view, "key-press-event", G_CALLBACK(OnKeyPress), this);

    // Placed at the rectangle's corner first; SetBounds then moves it and limits its size to the
    // window.
    gtk_fixed_put(m_container, GTK_WIDGET(m_view), params.rect.left, params.rect.top);
    SetBounds(params.rect);
    gtk_widget_set_can_focus(GTK_WIDGET(m_view), TRUE);
    gtk_widget_show(GTK_WIDGET(m_view));
    gtk_widget_grab_focus(GTK_WIDGET(m_view));
}

CGtkWebView::~CGtkWebView()
{
    // Handlers are disconnected first, so no signal fired by stopping or destroying the view
    // reaches an object that is being torn down.
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(m_content, this);
    g_object_set_data(G_OBJECT(m_view), kViewKey, nullptr);
    webkit_web_view_stop_loading(m_view);
    webkit_user_content_manager_unregister_script_message_handler(m_content, CGtkWebEngine::kMessageHandler);
    // Destroying the view removes it from the container; the unref that follows releases the
    // reference taken by the sink.
    gtk_widget_destroy(GTK_WIDGET(m_view));
    g_object_unref(m_view);
    g_object_unref(m_content);
    g_object_unref(m_container);
}

// A key its window offers reaches the page at once, as the control's accelerator translation
// hands it over, so the page has it even when the window then keeps the key for itself. The
// window's own key handler runs before GTK would pass the press on, hence the current event.
bool CGtkWebView::TranslateAcceleratorKey(const MSG& msg)
{
    // Only key-down messages are offered to the page; everything else returns false at once.
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    // A copy of the event GTK is dispatching right now, which must be freed; there is none when
    // this is called outside event dispatch.
    GdkEvent* event = gtk_get_current_event();
    if (event == nullptr)
        return false;
    // Only a real key press is offered, and only while the view holds the focus; otherwise the
    // window keeps the key.
    const bool forPage = event->type == GDK_KEY_PRESS && gtk_widget_is_focus(GTK_WIDGET(m_view));
    if (forPage) {
        // Set around the delivery, so OnKeyPress lets this copy through instead of taking it for
        // the repeat.
        m_offering = true;
        gtk_widget_event(GTK_WIDGET(m_view), event);
        m_offering = false;
        // Time, hardware keycode and keyval together identify the same press when GTK passes it on
        // after the window's handler.
        m_offered = {true, event->key.time, event->key.hardware_keycode, event->key.keyval};
    }
    gdk_event_free(event);
    return forPage;
}

gboolean CGtkWebView::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* me = static_cast<CGtkWebView*>(self);
    // With nothing remembered, or during the offered delivery itself, the press reaches the page
    // normally.
    if (me->m_offering || !me->m_offered.valid)
        return FALSE;
    const OfferedKey offered = me->m_offered;
    // Cleared on the first press that follows, whether or not it matches, so an old offer cannot
    // swallow a later key.
    me->m_offered.valid = false;
    // The same press once more, passed on because the window let it through: the page has it.
    return event->time == offered.time && event->hardware_keycode == offered.keycode && event->keyval == offered.keyval;
}

CGtkWebView* CGtkWebView::FromWidget(WebKitWebView* view)
{
    // Null for a null widget, and for a view whose object data was never set or has already been
    // cleared by the destructor.
    return view ? static_cast<CGtkWebView*>(g_object_get_data(G_OBJECT(view), kViewKey)) : nullptr;
}

void CGtkWebView::SetHost(IWebViewHost* host)
{
    m_host = host;
    ApplyHost();
}

void CGtkWebView::ApplyHost()
{
    // Everything from the previous host is removed first, so calling SetHost again does not inject
    // the script twice, and a null host leaves the page with neither bridge nor style sheet.
    webkit_user_content_manager_remove_all_scripts(m_content);
    webkit_user_content_manager_remove_all_style_sheets(m_content);
    webkit_user_content_manager_unregister_script_message_handler(m_content, CGtkWebEngine::kMessageHandler);
    if (m_host == nullptr)
        return;
    if (m_host->HasExternal()) {
        webkit_user_content_manager_register_script_message_handler(m_content, CGtkWebEngine::kMessageHandler);
        // A page request to this endpoint plus a kind, such as bridge/ping, arrives with the path
        // "/ping"; AnswerBridgeRequest strips the slash.
        const std::string endpoint = std::string(CGtkWebEngine::kBridgeScheme) + "://bridge/";
        const std::string source = bridge::PageScript(endpoint, CGtkWebEngine::kMessageHandler);
        // Injected at document start into every frame, so the bridge exists before any of the
        // page's own scripts run.
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(m_content, script);
        webkit_user_script_unref(script);
    }
    // The 3-D border (flag 4) has no counterpart: the engine's view never draws one.
    if (m_host->HostFlags() & 8u) {
        WebKitUserStyleSheet* sheet =
            webkit_user_style_sheet_new(kNoScrollSheet, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                        WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(m_content, sheet);
        webkit_user_style_sheet_unref(sheet);
    }
}

void CGtkWebView::UseSoftwareDrawing()
{
    // Without compositing on the graphics processor the web process never sets up a GL driver.
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(m_view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

void CGtkWebView::Navigate2(const std::string& url)
{
    webkit_web_view_load_uri(m_view, url.c_str());
}

void CGtkWebView::Refresh()
{
    webkit_web_view_reload(m_view);
}

void CGtkWebView::Stop()
{
    webkit_web_view_stop_loading(m_view);
}

void CGtkWebView::SetBounds(const RECT& rect)
{
    // A child window is clipped by its parent; a GTK child would grow the parent instead, so the
    // view keeps to the window's current size.
    int width = RectWidth(rect);
    // Example: a rectangle at left 10 that is 800 wide, in a window 600 wide, gets width 590.
    int height = RectHeight(rect);
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(m_container));
    if (GTK_IS_WINDOW(top)) {
        int topWidth = 0;
        int topHeight = 0;
        gtk_window_get_size(GTK_WINDOW(top), &topWidth, &topHeight);
        width = std::min(width, topWidth - rect.left);
        height = std::min(height, topHeight - rect.top);
    }
    gtk_fixed_move(m_container, GTK_WIDGET(m_view), rect.left, rect.top);
    // The floor of 1 keeps a rectangle that starts past the window's edge, where width or height
    // goes negative, from reaching the size request.
    gtk_widget_set_size_request(GTK_WIDGET(m_view), std::max(1, width), std::max(1, height));
}

void CGtkWebView::SetVisible(bool visible)
{
    gtk_widget_set_visible(GTK_WIDGET(m_view), visible ? TRUE : FALSE);
}

std::string CGtkWebView::CurrentUrl() const
{
    // Empty before the view has loaded anything.
    return Text(webkit_web_view_get_uri(m_view));
}

bool CGtkWebView::EvaluateScript(const std::string& script, std::string& result)
{
    struct Wait {
        bool done = false;
        bool ok = false;
        std::string value;
    } wait;
    // The callback writes into the stack-held Wait, which this call keeps alive by spinning the
    // main loop below.
    webkit_web_view_evaluate_javascript(
        m_view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
            auto* w = static_cast<Wait*>(data);
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, &error);
            if (value != nullptr) {
                w->ok = true;
                // An undefined result counts as success with an empty string; other values go
                // through JavaScript's string conversion, so 42 gives "42".
                if (!jsc_value_is_undefined(value)) {
                    char* text = jsc_value_to_string(value);
                    w->value = Text(text);
                    g_free(text);
                }
                g_object_unref(value);
            } else {
                // On failure the result carries the engine's error message, or is empty when no
                // error came back.
                w->value = error ? Text(error->message) : std::string();
            }
            if (error)
                g_error_free(error);
            w->done = true;
        },
        &wait);
    // The answer comes back through the main loop; the page may call the program meanwhile.
    const gint64 deadline = g_get_monotonic_time() + 60 * G_USEC_PER_SEC;
    // Gives up after 60 seconds; a wait that never completed leaves the result empty and returns
    // false.
    while (!wait.done && g_get_monotonic_time() < deadline)
        g_main_context_iteration(nullptr, TRUE);
    result = wait.value;
    // True only when the call finished and the engine returned a value.
    return wait.done && wait.ok;
}

std::string CGtkWebView::AnswerBridgeRequest(const std::string& path, const std::string& request)
{
    // Refused when there is no host, the host has no external object, or the path lacks its
    // leading slash. For example, "/ping" goes on as kind "ping", while "" or "ping" gets
    // kRefused.
    if (m_host == nullptr || !m_host->HasExternal() || path.empty() || path.front() != '/')
        return bridge::kRefused;
    return bridge::Answer(*m_host, std::string_view(path).substr(1), request);
}

gboolean CGtkWebView::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self)
{
    auto* me = static_cast<CGtkWebView*>(self);
    // Response decisions go to DecideResponse; the remaining types are navigation and new-window
    // actions, both of which carry a navigation action.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return DecideResponse(me, WEBKIT_RESPONSE_POLICY_DECISION(decision));
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string url = Text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    g_object_ref(decision);  // the host may tear the view down from inside its handler
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        bool cancel = false;
        if (me->m_events)
            me->m_events->OnNewWindow3(cancel, url);
        // The program never opens engine windows of its own; a request left uncancelled opens
        // nothing either.
        webkit_policy_decision_ignore(decision);
    } else if (me->m_events && !me->m_events->OnNavigationRequest(url)) {
        // The events sink vetoed the navigation, so it is dropped without OnBeforeNavigate2.
        webkit_policy_decision_ignore(decision);
    } else {
        if (me->m_events)
            me->m_events->OnBeforeNavigate2(url);
        // Without an events sink every navigation is allowed.
        webkit_policy_decision_use(decision);
    }
    g_object_unref(decision);
    // TRUE tells WebKit the decision was made here, so its default policy does not run.
    return TRUE;
}

GtkWidget* CGtkWebView::OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self)
{
    auto* me = static_cast<CGtkWebView*>(self);
    const std::string url = Text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    bool cancel = false;
    if (me->m_events)
        me->m_events->OnNewWindow3(cancel, url);
    // Returning null means WebKit makes no new view; the host only hears of the request.
    return nullptr;
}

void CGtkWebView::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self)
{
    auto* me = static_cast<CGtkWebView*>(self);
    const std::string url = Text(webkit_web_view_get_uri(view));
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        // A new load resets both flags, so a missing document or a waiting answer page from the
        // previous load does not carry over.
        me->m_noDocument = false;
        me->m_pageForAnswer.clear();
        break;
    case WEBKIT_LOAD_COMMITTED:
        if (me->m_events)
            me->m_events->OnNavigateComplete2(url);
        break;
    case WEBKIT_LOAD_FINISHED:
        // The second argument is false while m_noDocument marks the load as failed, given up or
        // replaced.
        if (me->m_events)
            me->m_events->OnDocumentComplete(url, !me->m_noDocument);
        break;
    default: break;
    }
}

namespace {

// Statuses from 400 upward, the client and server error ranges, count as failed loads.
constexpr guint kFirstHttpErrorStatus = 400;

// Maps GIO error codes to the program's failure kinds; a code not listed becomes Other.
LoadFailure IoFailureKind(gint code)
{
    switch (code) {
    case G_IO_ERROR_HOST_NOT_FOUND: return LoadFailure::NameNotResolved;
    case G_IO_ERROR_CONNECTION_REFUSED: return LoadFailure::ConnectionRefused;
    case G_IO_ERROR_CONNECTION_CLOSED:  // a reset by the peer, as GLib names it
    case G_IO_ERROR_PARTIAL_INPUT: return LoadFailure::ConnectionReset;
    case G_IO_ERROR_TIMED_OUT: return LoadFailure::TimedOut;
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_HOST_UNREACHABLE: return LoadFailure::NetworkUnreachable;
    default: return LoadFailure::Other;
    }
}

LoadFailure FailureKind(const GError* error)
{
    // Every resolver error counts as an unresolved name, whatever its code.
    if (error->domain == G_RESOLVER_ERROR)
        return LoadFailure::NameNotResolved;
    if (error->domain == G_TLS_ERROR)
        return LoadFailure::Tls;
    if (error->domain == G_IO_ERROR)
        return IoFailureKind(error->code);
    return LoadFailure::Other;
}

}  // namespace

bool CGtkWebView::ReplaceFailedPage(const LoadFailureReport& report)
{
    // Without an events sink there is no page, so the result is false and WebKit's own failure
    // handling stands.
    const std::string page = m_events ? m_events->OnLoadFailed(report) : std::string();
    if (page.empty())
        return false;
    m_noDocument = true;  // the failed load shows nothing; the page reports its own load
    // The page is shown under the failed URL, so the address the user asked for stays the view's
    // current one.
    webkit_web_view_load_alternate_html(m_view, page.c_str(), report.url.c_str(), nullptr);
    return true;
}

gboolean CGtkWebView::DecideResponse(CGtkWebView* me, WebKitResponsePolicyDecision* decision)
{
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
    const guint status = webkit_uri_response_get_status_code(response);
    // Below 400, or with nobody to ask, FALSE lets WebKit apply its default response policy.
    if (status < kFirstHttpErrorStatus || me->m_events == nullptr)
        return FALSE;
    LoadFailureReport report{Text(webkit_uri_response_get_uri(response)), LoadFailure::HttpStatus, static_cast<int>(status),
                             webkit_response_policy_decision_is_main_frame_main_resource(decision) != FALSE};
    std::string page = me->m_events->OnLoadFailed(report);
    // The host hears of every error status, subresources included, but only the main frame's main
    // resource has its page replaced.
    if (page.empty() || !report.mainFrame)
        return FALSE;
    // Dropping the answer fails the load; the page goes in at that failure.
    me->m_pageForAnswer = std::move(page);
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return TRUE;
}

gboolean CGtkWebView::OnLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar* uri, GError* error, gpointer self)
{
    auto* me = static_cast<CGtkWebView*>(self);
    // Taken out and cleared at once, so a page from DecideResponse is used by at most the one
    // failure that follows it.
    const std::string answerPage = std::exchange(me->m_pageForAnswer, {});
    const bool interrupted =
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
    // An ignored response fails with the policy-change interruption; with a page waiting, this is
    // the failure DecideResponse caused.
    if (interrupted && !answerPage.empty()) {
        me->m_noDocument = true;
        webkit_web_view_load_alternate_html(view, answerPage.c_str(), uri, nullptr);
        return TRUE;
    }
    // A load given up (stopped, replaced by another) leaves no document.
    if (interrupted || g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
        me->m_noDocument = true;
        // FALSE leaves the given-up load to WebKit's default handling.
        return FALSE;
    }
    // For example, a DNS failure in G_RESOLVER_ERROR becomes NameNotResolved; TRUE when the host
    // supplied a page keeps WebKit from showing its own error page.
    return me->ReplaceFailedPage({Text(uri), FailureKind(error)}) ? TRUE : FALSE;
}

gboolean CGtkWebView::OnTlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags, gpointer self)
{
    // No exception is ever made for a certificate: the load fails whatever the host shows.
    return static_cast<CGtkWebView*>(self)->ReplaceFailedPage({Text(uri), LoadFailure::Tls}) ? TRUE : FALSE;
}

void CGtkWebView::OnTitle(GObject* object, GParamSpec*, gpointer self)
{
    auto* me = static_cast<CGtkWebView*>(self);
    if (me->m_events)
        me->m_events->OnTitleChange(Text(webkit_web_view_get_title(WEBKIT_WEB_VIEW(object))));
}

void CGtkWebView::OnClose(WebKitWebView*, gpointer self)
{
    auto* me = static_cast<CGtkWebView*>(self);
    // The host hears that the page asked to close; the view itself stays until its owner destroys
    // it.
    if (me->m_events)
        me->m_events->OnWindowClosing();
}

gboolean CGtkWebView::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer self)
{
    auto* me = static_cast<CGtkWebView*>(self);
    // TRUE suppresses WebKit's menu; without a host the menu is shown.
    return me->m_host != nullptr && me->m_host->SuppressContextMenu() ? TRUE : FALSE;
}

gboolean CGtkWebView::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self)
{
    // Silent: the dialog counts as handled and nothing is shown. A confirm answers cancel and a
    // prompt null, but a page's "leave this page?" answers leave: otherwise a page with an unload
    // handler would refuse every reload and navigation the program asks for.
    if (!static_cast<CGtkWebView*>(self)->m_silent)
        return FALSE;
    if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    return TRUE;
}

void CGtkWebView::OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self)
{
    // A request the page could not send to the bridge scheme: answered, but nobody waits for
    // the reply.
    auto* me = static_cast<CGtkWebView*>(self);
    JSCValue* value = webkit_javascript_result_get_js_value(message);
    // A message that is not an object, or that arrives with no host or no external object, is
    // dropped.
    if (!jsc_value_is_object(value) || me->m_host == nullptr || !me->m_host->HasExternal())
        return;
    JSCValue* kindValue = jsc_value_object_get_property(value, "kind");
    JSCValue* requestValue = jsc_value_object_get_property(value, "request");
    // Both fields must be strings; otherwise nothing is answered, though both property values are
    // still released below.
    if (jsc_value_is_string(kindValue) && jsc_value_is_string(requestValue)) {
        char* kind = jsc_value_to_string(kindValue);
        char* request = jsc_value_to_string(requestValue);
        bridge::Answer(*me->m_host, Text(kind), Text(request));
        g_free(kind);
        g_free(request);
    }
    g_object_unref(kindValue);
    g_object_unref(requestValue);
}

}  // namespace velmoor
