/*
 * Holds the single WebKit web context that every view shares. Website data and cache live under
 * the user's XDG folders, and cookies are kept in an SQLite file. The context also serves the
 * bridge scheme: each request is matched to its view through CGtkWebView::FromWidget, its posted
 * body is read in full, and the view's answer goes back as plain text with status 200.
 * ClearWebsiteData wipes what the context stored, except cookies, and reports through a callback
 * once the clear has finished on the main loop.
 */
#include "platform/gtk/CGtkWebEngine.h"

#include <memory>

#include "platform/StartupTrace.h"
#include "platform/gtk/CGtkWebView.h"

namespace velmoor {

namespace {

// Uses the variable's folder only when it is set to an absolute path; a relative or missing value
// falls back below the home folder. For example, with XDG_CACHE_HOME unset and the home folder at
// /home/u, the result is /home/u/.cache.
std::string UserFolder(const char* variable, const char* fallbackBelowHome)
{
    const char* value = g_getenv(variable);
    if (value != nullptr && g_path_is_absolute(value))
        return value;
    return std::string(g_get_home_dir()) + "/" + fallbackBelowHome;
}

}  // namespace

CGtkWebEngine& CGtkWebEngine::Get()
{
    // Made on the first call and reached through this pointer from then on; nothing here deletes
    // it, so the destructor does not run at exit.
    static CGtkWebEngine* engine = new CGtkWebEngine();  // lives as long as the process's views
    return *engine;
}

CGtkWebEngine::CGtkWebEngine()
{
    TraceStartup("web-engine");
    // The data folder also holds the cookie database, so its path is kept in a local; only the
    // cache folder is stored in a member.
    const std::string data = UserFolder("XDG_DATA_HOME", ".local/share") + "/velmoor/webdata";
    m_cacheFolder = UserFolder("XDG_CACHE_HOME", ".cache") + "/velmoor/webcache";
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", m_cacheFolder.c_str(), nullptr);
    // The context keeps its own reference to the manager, which is why the local reference can be
    // dropped below once cookie storage is set.
    m_context = webkit_web_context_new_with_website_data_manager(manager);
    // Cookies in a file of their own so that a log-in outlives the run.
    WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(manager);
    const std::string cookieFile = data + "/cookies.sqlite";
    // The folder must exist before the cookie database can be created in it; 0700 keeps it to the
    // owner.
    g_mkdir_with_parents(data.c_str(), 0700);
    webkit_cookie_manager_set_persistent_storage(cookies, cookieFile.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_object_unref(manager);
    // The browser cache model keeps the most in memory and on disk between page loads.
    webkit_web_context_set_cache_model(m_context, WEBKIT_CACHE_MODEL_WEB_BROWSER);

    // Bridge requests from any view of this context come here; no user data is passed, because the
    // view is found from the request itself.
    webkit_web_context_register_uri_scheme(m_context, kBridgeScheme, OnBridgeRequest, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(m_context);
    // Pages on https call it too, and their requests carry an origin of their own.
    webkit_security_manager_register_uri_scheme_as_secure(security, kBridgeScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kBridgeScheme);
    TraceStartup("web-engine-created");
}

CGtkWebEngine::~CGtkWebEngine()
{
    g_object_unref(m_context);
}

namespace {

// The request's body: the page's script posts its requests, so that long arguments never meet a
// limit on the length of an address.
std::string RequestBody(WebKitURISchemeRequest* request)
{
    std::string body;
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    if (stream == nullptr)
        return body;
    // Reads until the stream reports end (0) or an error (-1); either ends the loop, and whatever
    // arrived before an error is returned as it stands.
    char buffer[16384];
    gssize read = 0;
    while ((read = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr)) > 0)
        body.append(buffer, static_cast<std::size_t>(read));
    g_object_unref(stream);
    return body;
}

}  // namespace

void CGtkWebEngine::OnBridgeRequest(WebKitURISchemeRequest* request, gpointer)
{
    // "0" is the reply when the request comes from a view this program did not make, so the page
    // still gets an answer.
    std::string reply = "0";
    if (CGtkWebView* view = CGtkWebView::FromWidget(webkit_uri_scheme_request_get_web_view(request))) {
        const char* path = webkit_uri_scheme_request_get_path(request);
        reply = view->AnswerBridgeRequest(path != nullptr ? path : "", RequestBody(request));
    }
    GBytes* bytes = g_bytes_new(reply.data(), reply.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(reply.size()));
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response, "text/plain; charset=utf-8");
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // A wildcard origin lets pages from any origin, https ones included, read the reply.
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
    // no-store keeps each bridge call from being answered out of a cache.
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

void CGtkWebEngine::ClearWebsiteData(std::function<void()> done)
{
    struct Pending {
        std::function<void()> done;
    };
    // The callback runs later on the main loop, so the callback is moved to the heap; the
    // completion lambda takes ownership and deletes it.
    auto* pending = new Pending{std::move(done)};
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(m_context);
    // Every kind of data except cookies, so a log-in survives the clear; a time span of 0 means
    // data of any age.
    const auto types = static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_ALL & ~WEBKIT_WEBSITE_DATA_COOKIES);
    webkit_website_data_manager_clear(
        manager, types, 0, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> p(static_cast<Pending*>(data));
            // The error is not looked at: done runs whether or not the clear succeeded.
            webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
            if (p->done)
                p->done();
        },
        pending);
}

}  // namespace velmoor
