// The customer-service notice window on the real backend and web engine, over an owner window
// standing in for the game window, showing the demo portal's chat page under an Xvfb of the run's
// own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include "E2eDesktop.h"
#include "app/AppMessages.h"
#include "platform/gtk/CGtkPlatform.h"
#include "platform/gtk/CGtkWindow.h"
#include "ui/game/CVipmsgWnd.h"

namespace velmoor::test {
namespace {

E2eDesktop g_desktop;

// Stands in for the game window: owns the notice window and counts the WM_VIP_CLOSED it gets.
class OwnerWnd : public CWnd {
public:
    int closedMessages = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIP_CLOSED)
            ++closedMessages;
        return CWnd::WindowProc(message, wParam, lParam);
    }

protected:
    void OnPaint(cairo_t* cr) override
    {
        cairo_set_source_rgb(cr, 0.1, 0.12, 0.2);
        cairo_paint(cr);
    }
};

class VipmsgE2e : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto platform = CGtkPlatform::Create();
        ASSERT_NE(platform, nullptr);
        CPlatform::Install(std::move(platform));
    }

    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, "game", WS_POPUP, {100, 100, 100 + 1300, 100 + 820}, kNoWindow, 0));
        owner.ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        if (notice) {
            notice->SendMsg(WM_CLOSE);
            notice.reset();
        }
        owner.DestroyWindow();
    }

    static std::string Eval(IWebView& view, const std::string& script)
    {
        std::string result;
        return view.EvaluateScript(script, result) ? result : "<error: " + result + ">";
    }
    std::string Eval(const std::string& script) { return Eval(*notice->Page(), script); }

    static void Shot(const std::string& name) { SaveScreenshot(name); }

    // Dark header-text pixels in the title bar, read back from the X server.
    int HeaderInk() const
    {
        auto* native = dynamic_cast<CGtkWindow*>(notice->Native());
        GdkWindow* window = gtk_widget_get_window(native->Widget());
        GdkPixbuf* pixbuf = window ? gdk_pixbuf_get_from_window(window, 35, 6, 300, 22) : nullptr;
        if (pixbuf == nullptr)
            return -1;
        int ink = 0;
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); ++y) {
            for (int x = 0; x < gdk_pixbuf_get_width(pixbuf); ++x) {
                const guchar* p = pixels + y * stride + x * channels;
                ink += p[0] < 0x50 && p[1] < 0x50 && p[2] < 0x50;
            }
        }
        g_object_unref(pixbuf);
        return ink;
    }

    // The engine's widget in the notice window, which takes the keyboard when the page does.
    static void FindView(GtkWidget* widget, gpointer found)
    {
        if (WEBKIT_IS_WEB_VIEW(widget))
            *static_cast<GtkWidget**>(found) = widget;
        else if (GTK_IS_CONTAINER(widget))
            gtk_container_forall(GTK_CONTAINER(widget), FindView, found);
    }
    void FocusPage()
    {
        GtkWidget* view = nullptr;
        FindView(dynamic_cast<CGtkWindow*>(notice->Native())->Widget(), &view);
        ASSERT_NE(view, nullptr);
        gtk_widget_grab_focus(view);
    }

    // A key pressed while the notice window has the keyboard, as X delivers it to the window.
    void PressKey(guint keyval)
    {
        auto* native = dynamic_cast<CGtkWindow*>(notice->Native());
        GdkWindow* window = gtk_widget_get_window(native->Widget());
        GdkDisplay* display = gdk_window_get_display(window);
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count));
        for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
            GdkEvent* event = gdk_event_new(type);
            event->key.window = GDK_WINDOW(g_object_ref(window));
            event->key.send_event = FALSE;
            event->key.time = ++m_keyTime;
            event->key.keyval = keyval;
            event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
            event->key.group = static_cast<guint8>(keys[0].group);
            gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
            gtk_main_do_event(event);
            gdk_event_free(event);
        }
        g_free(keys);
    }

    static unsigned long XidOf(const CWnd& wnd)
    {
        auto* native = dynamic_cast<CGtkWindow*>(wnd.Native());
        GdkWindow* window = native ? gtk_widget_get_window(native->Widget()) : nullptr;
        return window ? GDK_WINDOW_XID(window) : 0;
    }

    // The window manager's stacking order, bottom first, as "0x...,0x..." text.
    static std::string Stacking()
    {
        std::string out;
        if (std::FILE* p = popen("xprop -root -notype _NET_CLIENT_LIST_STACKING 2>/dev/null", "r")) {
            char buffer[4096];
            while (std::fgets(buffer, sizeof buffer, p) != nullptr)
                out += buffer;
            pclose(p);
        }
        return out;
    }

    // Whether the window manager stacks `upper` above `lower`.
    static bool StackedAbove(const CWnd& upper, const CWnd& lower)
    {
        char up[32];
        char low[32];
        std::snprintf(up, sizeof up, "0x%lx", XidOf(upper));
        std::snprintf(low, sizeof low, "0x%lx", XidOf(lower));
        const std::string order = Stacking();
        const auto u = order.find(up);
        const auto l = order.find(low);
        return u != std::string::npos && l != std::string::npos && u > l;
    }

    OwnerWnd owner;
    std::unique_ptr<CVipmsgWnd> notice;
    guint32 m_keyTime = 1;
};

TEST_F(VipmsgE2e, ChatPageDrivesTheHeaderAndClosesThroughTheOwner)
{
    notice = std::make_unique<CVipmsgWnd>(owner, g_desktop.PortalOrigin() + "/test/notice-window/", true);
    ASSERT_TRUE(WaitFor([&] { return notice->IsWindowVisible(); }, 60)) << "shows itself once the page has loaded";
    RECT r{};
    notice->GetWindowRect(r);
    EXPECT_EQ(r.left, 100 + (1300 - 831) / 2);
    EXPECT_EQ(r.top, 100 + (820 - 673) / 2);
    ASSERT_NE(notice->Page(), nullptr);

    // The page reports its agent on its own a moment after loading; then the test's own report.
    ASSERT_TRUE(WaitFor([&] { return notice->Header() == "我正在和[测试]聊天"; }));
    EXPECT_EQ(Eval("window.external.WD_JAPI('DialogBoxTopInfo', '小美|在线|x'); 1"), "1");
    EXPECT_EQ(notice->Header(), "我正在和[小美]聊天");
    EXPECT_TRUE(WaitFor([&] { return HeaderInk() > 40; })) << "the header is drawn";
    Shot("vipmsg-online");

    // Each key reaches the page once, Escape never; Enter too, though the window keeps it (the
    // chat form sends on Enter).
    ASSERT_EQ(Eval("var i = document.getElementById('text'); i.focus(); i.value = 'hello'; window.keys = [];"
                   "document.addEventListener('keydown', function (e) { keys.push(e.key); }); 1"),
              "1");
    FocusPage();
    for (guint key : {GDK_KEY_a, GDK_KEY_Escape, GDK_KEY_BackSpace, GDK_KEY_Return})
        PressKey(key);
    EXPECT_TRUE(WaitFor([&] { return Eval("document.getElementById('log').textContent.indexOf('hello') >= 0") == "true"; }, 10))
        << "the message was sent";
    EXPECT_EQ(Eval("keys.join(',')"), "a,Backspace,Enter");
    Shot("vipmsg-chat");

    // A link that asks for a new window goes to the default browser.
    Eval("document.querySelector('a[target=_blank]').click(); 1");
    EXPECT_TRUE(WaitFor([] {
        const auto log = g_desktop.BrowserLog();
        return !log.empty() && log.back().find("/forum.php") != std::string::npos;
    })) << "the forum in the default browser";

    // The page's own "end the session" calls API_close; the page closing itself asks the same.
    Eval("document.getElementById('end').click(); 1");
    ASSERT_TRUE(WaitFor([&] { return owner.closedMessages == 1; })) << "the owner is asked to close it";
    Eval("window.close(); 1");
    ASSERT_TRUE(WaitFor([&] { return owner.closedMessages == 2; }));
    EXPECT_TRUE(notice->IsWindow()) << "only the owner closes it";
}

TEST_F(VipmsgE2e, PreparedForANotificationItWaitsHidden)
{
    notice = std::make_unique<CVipmsgWnd>(owner, g_desktop.PortalOrigin() + "/test/notice-window/", false);
    ASSERT_NE(notice->Page(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return Eval("document.readyState") == "complete"; }, 60));
    WaitFor([] { return false; }, 1);
    EXPECT_FALSE(notice->IsWindowVisible());
    notice->ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([&] { return HeaderInk() > 40; }));
    Shot("vipmsg-shown-by-owner");
}

TEST_F(VipmsgE2e, UnderAWindowManagerItStaysAboveItsOwner)
{
    const pid_t wm = fork();
    if (wm == 0) {
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(wm, 0);
    ASSERT_TRUE(WaitFor([] { return std::system("xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1") == 0; }, 20));

    notice = std::make_unique<CVipmsgWnd>(owner, g_desktop.PortalOrigin() + "/test/notice-window/", true);
    ASSERT_TRUE(WaitFor([&] { return notice->IsWindowVisible(); }, 60));
    EXPECT_TRUE(WaitFor([&] { return StackedAbove(*notice, owner); })) << Stacking();
    owner.SetForegroundWindow();
    WaitFor([] { return false; }, 1);
    EXPECT_TRUE(StackedAbove(*notice, owner)) << "raising the owner keeps it above: " << Stacking();
    RECT r{};
    notice->GetWindowRect(r);
    EXPECT_EQ(r.left, 100 + (1300 - 831) / 2) << "placed where the program put it";
    EXPECT_EQ(r.top, 100 + (820 - 673) / 2);
    EXPECT_TRUE(WaitFor([&] { return notice->Header() == "我正在和[测试]聊天"; }));
    Shot("vipmsg-openbox");

    // The window manager's close (Alt+F4) asks whether to quit the program; Escape says no.
    notice->SetForegroundWindow();
    WaitFor([] { return false; }, 0.5);
    const std::string answered = g_desktop.Home() + "/prompt-answered";
    const std::string script = "(xdotool key alt+F4; for i in $(seq 300); do "
                               "id=$(xdotool search --name '^退出提示$' 2>/dev/null | head -1); "
                               "[ -n \"$id\" ] && { sleep 0.5; xdotool windowactivate --sync $id key Escape; "
                               "touch '" + answered + "'; exit 0; }; sleep 0.1; done) >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(script.c_str()), 0);
    // The box's own loop runs inside this wait until Escape answers it.
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(answered); }, 60)) << "the exit prompt came";
    EXPECT_TRUE(notice->IsWindow());
    EXPECT_EQ(owner.closedMessages, 0) << "a quit prompt, not the window's close";

    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
}

}  // namespace
}  // namespace velmoor::test

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return velmoor::test::RunTestsOnDesktop(velmoor::test::g_desktop);
}
