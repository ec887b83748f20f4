#include "platform/gtk/CGtkPlatform.h"

#include <csignal>

#include <glib-unix.h>

#include "platform/CWnd.h"
#include "platform/MessageBox.h"
#include "platform/gtk/CGtkWebEngine.h"
#include "platform/gtk/CGtkTrayIcon.h"
#include "platform/gtk/CGtkWebView.h"
#include "platform/gtk/CGtkWindow.h"

namespace velmoor {

namespace {

// GTK's own labels in its own translation, as its stock message boxes show them.
const char* ButtonLabel(int answer)
{
    constexpr const char* kDomain = "gtk30";
    switch (answer) {
    case IDCANCEL: return g_dgettext(kDomain, "_Cancel");
    case IDYES: return g_dgettext(kDomain, "_Yes");
    case IDNO: return g_dgettext(kDomain, "_No");
    default: return g_dgettext(kDomain, "_OK");
    }
}

}  // namespace

std::unique_ptr<CGtkPlatform> CGtkPlatform::Create()
{
    // Global hot keys and input shapes are X11 features; under Wayland the X server of
    // XWayland provides them.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    return std::unique_ptr<CGtkPlatform>(new CGtkPlatform());
}

CGtkPlatform::CGtkPlatform()
    : m_hotKeys(std::make_unique<CGtkHotKeys>([this](UINT modifiers, UINT vk) { NotifyHotKey(modifiers, vk); }))
{
}

void CGtkPlatform::Watch(SystemEvent event)
{
    switch (event) {
    case SystemEvent::SessionEnd: WatchTermination(); break;
    case SystemEvent::NetworkChange: WatchNetwork(); break;
    }
}

void CGtkPlatform::WatchTermination()
{
    // Termination requests and the end of the session take the program's orderly close path.
    // GLib installs its signal handlers here, replacing whatever handled the signals before.
    m_signalSources[0] = g_unix_signal_add(SIGTERM, OnTerminate, this);
    m_signalSources[1] = g_unix_signal_add(SIGINT, OnTerminate, this);
    m_signalSources[2] = g_unix_signal_add(SIGHUP, OnTerminate, this);
}

CGtkPlatform::~CGtkPlatform()
{
    for (guint source : m_signalSources) {
        if (source != 0)
            g_source_remove(source);
    }
    for (const auto& [id, source] : m_delayedTasks)
        g_source_remove(source);
    if (m_network != nullptr)
        g_signal_handlers_disconnect_by_data(m_network, this);
    // A wake-up still pending (the quit's own) must not reach a backend that is gone.
    while (g_source_remove_by_user_data(this)) {
    }
}

void CGtkPlatform::WatchNetwork()
{
    m_network = g_network_monitor_get_default();  // owned by GIO for the process
    if (m_network != nullptr)
        g_signal_connect(m_network, "network-changed", G_CALLBACK(OnNetworkChanged), this);
}

void CGtkPlatform::OnNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self)
{
    static_cast<CGtkPlatform*>(self)->NotifyNetworkChanged(available != FALSE);
}

gboolean CGtkPlatform::OnTerminate(gpointer self)
{
    static_cast<CGtkPlatform*>(self)->NotifySessionEnd();
    return G_SOURCE_CONTINUE;
}

std::unique_ptr<INativeWindow> CGtkPlatform::CreateNativeWindow(CWnd& wnd, const WindowParams& params)
{
    return std::make_unique<CGtkWindow>(wnd, params);
}

void CGtkPlatform::RunLoop(CWnd* modal, const std::function<bool()>& ended)
{
    // A modal dialog takes the input of the program's other windows and the keyboard focus.
    auto* window = modal != nullptr ? dynamic_cast<CGtkWindow*>(modal->Native()) : nullptr;
    if (window != nullptr) {
        gtk_window_set_modal(GTK_WINDOW(window->Widget()), TRUE);
        gtk_window_present(GTK_WINDOW(window->Widget()));
    }
    while (!ended())
        g_main_context_iteration(nullptr, TRUE);
}

void CGtkPlatform::WakeUp()
{
    if (!m_wakePending.exchange(true))
        g_idle_add(OnWake, this);
}

gboolean CGtkPlatform::OnWake(gpointer self)
{
    auto* me = static_cast<CGtkPlatform*>(self);
    me->m_wakePending = false;
    me->DrainPosted();
    return G_SOURCE_REMOVE;
}

void CGtkPlatform::ScheduleDelayedTask(unsigned id, UINT delayMs, std::function<void()> task)
{
    auto* pending = new DelayedTask{this, id, std::move(task)};  // owned by the GLib source
    m_delayedTasks[id] = g_timeout_add_full(G_PRIORITY_DEFAULT, delayMs, OnDelayedTask, pending,
                                            [](gpointer p) { delete static_cast<DelayedTask*>(p); });
}

gboolean CGtkPlatform::OnDelayedTask(gpointer data)
{
    auto* pending = static_cast<DelayedTask*>(data);
    pending->platform->m_delayedTasks.erase(pending->id);
    const std::function<void()> task = std::move(pending->task);
    task();
    return G_SOURCE_REMOVE;
}

void CGtkPlatform::CancelDelayedTask(unsigned id)
{
    const auto it = m_delayedTasks.find(id);
    if (it == m_delayedTasks.end())
        return;
    g_source_remove(it->second);
    m_delayedTasks.erase(it);
}

namespace {
struct BoxRun {
    int response = GTK_RESPONSE_NONE;
    bool answered = false;
};

void OnBoxResponse(GtkDialog*, int response, gpointer data)
{
    auto* run = static_cast<BoxRun*>(data);
    run->response = response;
    run->answered = true;
}

// A dialog answers its close request (Escape, the close button) with a response and then lets
// the toolkit destroy it; the box is destroyed by its caller instead, which still holds it.
gboolean KeepBoxOnDelete(GtkWidget*, GdkEvent*, gpointer)
{
    return TRUE;
}
}  // namespace

int CGtkPlatform::ShowMessageBox(const std::string& text, const std::string& caption, UINT type, HWND owner)
{
    GtkMessageType icon = GTK_MESSAGE_INFO;
    switch (type & MB_ICONMASK) {
    case MB_ICONQUESTION: icon = GTK_MESSAGE_QUESTION; break;
    case MB_ICONWARNING: icon = GTK_MESSAGE_WARNING; break;
    case MB_ICONERROR: icon = GTK_MESSAGE_ERROR; break;
    default: break;
    }
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, icon, GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    if (CWnd* over = FromHandle(owner)) {
        if (auto* window = dynamic_cast<CGtkWindow*>(over->Native()))
            gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(window->Widget()));
    }
    // The answers are the responses, so what the box returns needs no mapping back.
    const MessageBoxButtons buttons = MessageBoxButtonsOf(type);
    for (const int answer : buttons.answers)
        gtk_dialog_add_button(GTK_DIALOG(dialog), ButtonLabel(answer), answer);
    // A focused button takes Enter for itself, so the default button must also hold the focus.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons.defaultAnswer);
    if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), buttons.defaultAnswer))
        gtk_widget_grab_focus(button);
    // gtk_dialog_run would take the box's leaving the screen with its owner for an answer; this
    // loop waits for a real one.
    BoxRun run;
    g_signal_connect(dialog, "response", G_CALLBACK(OnBoxResponse), &run);
    g_signal_connect(dialog, "delete-event", G_CALLBACK(KeepBoxOnDelete), nullptr);
    m_openBoxes.push_back({owner, dialog});
    const CWnd* over = FromHandle(owner);
    if (over == nullptr || (over->IsWindowVisible() && !over->IsIconic()))
        gtk_widget_show(dialog);
    while (!run.answered)
        g_main_context_iteration(nullptr, TRUE);
    std::erase_if(m_openBoxes, [dialog](const OpenBox& open) { return open.box == dialog; });
    gtk_widget_destroy(dialog);
    // Escape and the window's close button end the run without a button's response.
    for (const int answer : buttons.answers) {
        if (run.response == answer)
            return answer;
    }
    return buttons.escapeAnswer;
}

void CGtkPlatform::ShowOwnedPopups(HWND owner, bool show)
{
    for (const OpenBox& open : m_openBoxes) {
        if (open.owner != owner)
            continue;
        if (show)
            gtk_window_present(GTK_WINDOW(open.box));  // it waits for an answer: the keyboard is its
        else
            gtk_widget_hide(open.box);
    }
}

std::unique_ptr<IWebView> CGtkPlatform::CreateWebView(CWnd& parent, const WebViewParams& params)
{
    auto* window = dynamic_cast<CGtkWindow*>(parent.Native());
    if (window == nullptr)
        return nullptr;
    return CGtkWebView::Create(window->Container(), params);
}

void CGtkPlatform::ClearWebsiteData(std::function<void()> done)
{
    CGtkWebEngine::Get().ClearWebsiteData(std::move(done));
}

std::string CGtkPlatform::WebCacheFolder()
{
    return CGtkWebEngine::Get().CacheFolder();
}

bool CGtkPlatform::OpenWebAddress(const std::string& url)
{
    GError* error = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
    if (error)
        g_error_free(error);
    return ok;
}

std::vector<MonitorInfo> CGtkPlatform::Monitors()
{
    std::vector<MonitorInfo> monitors;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return monitors;
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        GdkRectangle geometry;
        GdkRectangle work;
        gdk_monitor_get_geometry(monitor, &geometry);
        gdk_monitor_get_workarea(monitor, &work);
        monitors.push_back({{geometry.x, geometry.y, geometry.x + geometry.width, geometry.y + geometry.height},
                            {work.x, work.y, work.x + work.width, work.y + work.height},
                            gdk_monitor_is_primary(monitor) != FALSE});
    }
    return monitors;
}

bool CGtkPlatform::GrabHotKey(UINT modifiers, UINT vk, bool grab)
{
    return grab ? m_hotKeys->Grab(modifiers, vk) : m_hotKeys->Release(modifiers, vk);
}

}  // namespace velmoor

namespace velmoor {

std::unique_ptr<CTrayIcon> CGtkPlatform::CreateTrayIcon(const TrayIconParams& params)
{
    return std::make_unique<CGtkTrayIcon>(params);
}

}  // namespace velmoor
