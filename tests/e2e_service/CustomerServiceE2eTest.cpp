// The game window's customer service end to end: the real launcher, access page, game window,
// notice window and chat plug-in against the demo portal's chat service, with an agent answering
// through the service's agent interface, under an Xvfb of the run's own.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include "E2eDesktop.h"
#include "app/AppMessages.h"
#include "platform/gtk/CGtkPlatform.h"
#include "platform/gtk/CGtkWindow.h"
#include "ui/game/CSupportChatLink.h"
#include "ui/game/CVavedGame.h"
#include "ui/game/CVipmsgWnd.h"
#include "ui/launcher/CMainWnd.h"
#include "ui/launcher/CWebDlg.h"

namespace velmoor::test {
namespace {

E2eDesktop g_desktop;

// Short enough to see two heartbeats in a test, long enough to tell a pause from none.
constexpr int kHeartbeatMs = 2000;
constexpr const char* kAgent = "阿澜";
// Seven fields, each closed by "|": user id 10086, game 7, server 1.
constexpr const char* kUserRecord = "玩家一|10086|7|1|甲|乙|丙|";
constexpr const char* kHeartbeatUser = "\"userid\": \"10086\"";
constexpr int kSecondsADay = 24 * 3600;

// Runs `command` through the shell; its standard output.
std::string Run(const std::string& command)
{
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, p) != nullptr)
            out += buffer;
        pclose(p);
    }
    return out;
}

// The agent console as the service sees it: a request now and then that says the agent is on
// duty, so the agent stays online however slowly the run goes. Ended with the test.
class AgentConsole {
public:
    void Start(const std::string& origin)
    {
        m_origin = origin;
        m_pid = fork();
        if (m_pid == 0) {
            setpgid(0, 0);
            const std::string loop = "while :; do " + State() + " >/dev/null; sleep 1; done";
            execlp("sh", "sh", "-c", loop.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (m_pid > 0)
            setpgid(m_pid, m_pid);
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(-m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    // The console's state request: the service answers with the agent and the waiting players.
    std::string State() const
    {
        return "curl -s -G '" + m_origin + "/chat/agent/api/state' --data-urlencode 'name=" + kAgent +
               "' --data-urlencode 'status=在线' --data-urlencode revision=-1 --data-urlencode wait=0";
    }

    // The agent answers the player with conversation `token`; true when the service took it.
    bool Say(const std::string& token, const std::string& text) const
    {
        const std::string reply = Run("curl -s '" + m_origin + "/chat/agent/api/say' --data-urlencode 't=" + token +
                                      "' --data-urlencode 'name=" + kAgent + "' --data-urlencode 'text=" + text + "'");
        return reply.find("\"ok\": true") != std::string::npos;
    }

    ~AgentConsole() { Stop(); }

private:
    std::string m_origin;
    pid_t m_pid = -1;
};

class CustomerServiceE2e : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto platform = CGtkPlatform::Create();
        ASSERT_NE(platform, nullptr);
        CPlatform::Install(std::move(platform));
        CSupportChatLink::SetLibraryPath(SUPPORTCHAT_LIBRARY);
        const std::string folder = g_desktop.Home() + "/program/";
        std::filesystem::create_directories(folder);
        auto* launcher = new CMainWnd(CMainWnd::kStartNormal, folder);  // deletes itself
        launcher->ShowWindow(SW_SHOW);
    }

    static void TearDownTestSuite()
    {
        if (g_pMainWnd != nullptr) {
            g_pMainWnd->ExitRequested = 1;
            g_pMainWnd->SendMsg(WM_CLOSE);
        }
    }

    void SetUp() override
    {
        ASSERT_NE(g_pMainWnd, nullptr);
        ASSERT_TRUE(WaitFor([] { return g_pMainWnd->AccessDialog && g_pMainWnd->AccessDialog->IsWindowVisible(); }, 60))
            << "the access page never showed";
    }

    static IWebView& AccessPage() { return *g_pMainWnd->AccessDialog->Browser().Control(); }
    static CVavedGame* Game() { return g_pMainWnd->GameWindow.get(); }
    static CVipmsgWnd* Notice() { return Game() != nullptr ? Game()->NoticeWindow() : nullptr; }
    static CCustomerServiceState& Service() { return *Game()->CustomerService(); }
    static std::string Origin() { return g_desktop.PortalOrigin(); }

    static std::string Eval(IWebView& view, const std::string& script)
    {
        std::string result;
        return view.EvaluateScript(script, result) ? result : "<error: " + result + ">";
    }

    static int Heartbeats()
    {
        int count = 0;
        for (const std::string& line : g_desktop.PortalEvents())
            count += line.find("\"kind\": \"heartbeat\"") != std::string::npos &&
                     line.find(kHeartbeatUser) != std::string::npos;
        return count;
    }

    // The seconds field of the heartbeats' times ("...T16:45:07"), in order.
    static std::vector<int> HeartbeatSeconds()
    {
        std::vector<int> seconds;
        for (const std::string& line : g_desktop.PortalEvents()) {
            const auto at = line.find("\"at\": \"");
            if (line.find("\"kind\": \"heartbeat\"") == std::string::npos || at == std::string::npos)
                continue;
            const std::string time = line.substr(at + 7, 19);  // 2026-12-12T16:45:07
            seconds.push_back(std::stoi(time.substr(11, 2)) * 3600 + std::stoi(time.substr(14, 2)) * 60 +
                              std::stoi(time.substr(17, 2)));
        }
        return seconds;
    }

    // A click as the backend delivers what X reports.
    static void Click(POINT client)
    {
        const HWND hwnd = Game()->GetSafeHwnd();
        Platform().DispatchPointer({hwnd, WM_MOUSEMOVE, 0, MakeLParam(client.x, client.y)});
        Platform().DispatchPointer({hwnd, WM_LBUTTONDOWN, 1, MakeLParam(client.x, client.y)});
        Platform().DispatchPointer({hwnd, WM_LBUTTONUP, 0, MakeLParam(client.x, client.y)});
    }

    static POINT BadgeCentre()
    {
        const RECT& r = Game()->Layout().rects[kVipBadge];
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    static void Shot(const std::string& name) { SaveScreenshot(name); }

    // The game window's pixels in `r`, read back from the X server (RGB triples).
    static std::vector<unsigned> Pixels(const RECT& r)
    {
        std::vector<unsigned> out;
        auto* native = dynamic_cast<CGtkWindow*>(Game()->Native());
        GdkWindow* window = gtk_widget_get_window(native->Widget());
        GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, r.left, r.top, RectWidth(r), RectHeight(r));
        if (pixbuf == nullptr)
            return out;
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); ++y) {
            for (int x = 0; x < gdk_pixbuf_get_width(pixbuf); ++x) {
                const guchar* p = pixels + y * stride + x * channels;
                out.push_back(p[0] << 16 | p[1] << 8 | p[2]);
            }
        }
        g_object_unref(pixbuf);
        return out;
    }

    // How many pixels of `r` differ between two reads of the title bar.
    static int Changed(const std::vector<unsigned>& before, const std::vector<unsigned>& after)
    {
        int changed = 0;
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
            changed += before[i] != after[i];
        return changed;
    }

    // The notice window's colour at `spot`, read back from the X server.
    static unsigned NoticePixel(POINT spot)
    {
        auto* native = dynamic_cast<CGtkWindow*>(Notice()->Native());
        GdkWindow* window = gtk_widget_get_window(native->Widget());
        GdkPixbuf* pixbuf = window ? gdk_pixbuf_get_from_window(window, spot.x, spot.y, 1, 1) : nullptr;
        if (pixbuf == nullptr)
            return 0;
        const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
        const unsigned colour = p[0] << 16 | p[1] << 8 | p[2];
        g_object_unref(pixbuf);
        return colour;
    }
    static bool IsDark(unsigned colour) { return (colour >> 16) < 0x64 && ((colour >> 8) & 0xFF) < 0x64; }

    // The colours the notice window's body (a spot clear of its own logo and text) shows from
    // the window's first paint (its light title bar) until the chat page has painted there, each
    // change once. Before its first paint X shows whatever the window covers.
    static std::vector<unsigned> BodyUntilThePagePainted()
    {
        constexpr POINT kTitleSpot{400, 15};
        constexpr POINT kBodySpot{100, 120};
        std::vector<unsigned> seen;
        WaitFor([&] {
            if (Notice() == nullptr || !Notice()->IsWindowVisible() || IsDark(NoticePixel(kTitleSpot)))
                return false;
            const unsigned colour = NoticePixel(kBodySpot);
            if (seen.empty() || seen.back() != colour)
                seen.push_back(colour);
            return Notice()->IsPageShown() && IsDark(colour);
        }, 60);
        return seen;
    }

    // What the player saw of the body: never the bare window background, and the window's own
    // body first, until the page painted.
    static void ExpectNoBlankBody(const std::vector<unsigned>& seen)
    {
        constexpr unsigned kBareBackground = 0xF0F0F0;
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(IsDark(seen.back())) << "the page painted";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), kBareBackground), 0) << "a blank grey body was seen";
    }

    // Both phases of the flashing badge seen within the wait.
    static bool SeesBadgeToggle()
    {
        std::set<bool> phases;
        return WaitFor([&] {
            phases.insert(Service().badgeLit.load());
            return phases.size() == 2;
        }, 30);
    }

    static std::string Token()
    {
        const std::string link = Service().ServiceLink();
        const auto at = link.find("?t=");
        return at == std::string::npos ? std::string() : link.substr(at + 3);
    }

    AgentConsole console;
};

TEST_F(CustomerServiceE2e, ChatWithAnAgentFromTheGameWindow)
{
    console.Start(Origin());
    Eval(AccessPage(), "window.external.WD_JAPI('OpenGame', '" + Origin() + "/game/play/?sid=1|x|S1 永夜王城'); 1");
    ASSERT_TRUE(WaitFor([] { return Game() != nullptr && Game()->IsWindowVisible(); }));
    WaitFor([] { return false; }, 2);  // the game page's first frames
    EXPECT_EQ(RectWidth(Game()->Layout().rects[kVipBadge]), 0) << "no badge before a record";
    RECT window{};
    Game()->GetWindowRect(window);
    const int width = RectWidth(window);
    const RECT titleBar{0, 0, width, kTitleBarHeight};
    const std::vector<unsigned> before = Pixels(titleBar);
    ASSERT_EQ(before.size(), static_cast<std::size_t>(width * kTitleBarHeight));

    // The access page hands over the record: the badge appears and the heartbeat starts at once.
    const std::string showIM = "window.external.WD_JAPI('ShowIM', '" + std::string(kUserRecord) + "'); 1";
    ASSERT_EQ(Eval(AccessPage(), showIM), "1");
    ASSERT_TRUE(WaitFor([] { return RectWidth(Game()->Layout().rects[kVipBadge]) > 0; })) << "the badge is placed";
    const RECT badge = Game()->Layout().rects[kVipBadge];
    EXPECT_GT(RectHeight(badge), 0);
    auto badgeChanged = [&] {
        const std::vector<unsigned> now = Pixels(titleBar);
        if (now.size() != before.size())
            return 0;
        std::vector<unsigned> was;
        std::vector<unsigned> is;
        for (int y = badge.top; y < badge.bottom; ++y) {
            for (int x = badge.left; x < badge.right; ++x) {
                was.push_back(before[y * width + x]);
                is.push_back(now[y * width + x]);
            }
        }
        return Changed(was, is);
    };
    EXPECT_TRUE(WaitFor([&] { return badgeChanged() > RectWidth(badge) * RectHeight(badge) / 4; })) << "the badge is drawn";
    Shot("service-badge");
    EXPECT_TRUE(WaitFor([] { return Heartbeats() >= 1; })) << "the first heartbeat goes out at once";
    ASSERT_TRUE(WaitFor([] { return Heartbeats() >= 2; }, 60)) << "the portal's \"1\" keeps it going";
    const std::vector<int> times = HeartbeatSeconds();
    ASSERT_GE(times.size(), 2u);
    EXPECT_GE((times[1] - times[0] + kSecondsADay) % kSecondsADay, 1) << "a pause between heartbeats";
    EXPECT_TRUE(Service().heartbeatOn);

    // A click on the badge opens the notice window at once, connecting; the chat page follows,
    // shown once it has loaded, the window's own body standing in for it until it has painted.
    Click(BadgeCentre());
    ASSERT_NE(Notice(), nullptr);
    EXPECT_TRUE(Notice()->IsWindowVisible());
    ExpectNoBlankBody(BodyUntilThePagePainted());
    EXPECT_EQ(Notice()->GetState(), CVipmsgWnd::State::Page);
    EXPECT_TRUE(Service().linkFetched);
    const std::string token = Token();
    ASSERT_FALSE(token.empty()) << Service().ServiceLink();
    EXPECT_NE(Notice()->Page()->CurrentUrl().find("/chat/?t=" + token), std::string::npos);
    EXPECT_TRUE(WaitFor([] { return Notice()->Header() == std::string("我正在和[") + kAgent + "]聊天"; }))
        << "the page names the agent on duty: " << Notice()->Header();

    // The agent answers: the plug-in's notification makes the badge flash anew.
    const std::uint64_t flashes = Service().flashEvent;
    ASSERT_TRUE(console.Say(token, "您好，请问有什么可以帮您？"));
    ASSERT_TRUE(WaitFor([&] { return Service().flashEvent > flashes; })) << "the plug-in's notification";
    EXPECT_TRUE(Service().flashing);
    EXPECT_TRUE(SeesBadgeToggle()) << "the badge flashes";
    EXPECT_TRUE(WaitFor([] {
        return Eval(*Notice()->Page(), "document.getElementById('log').textContent.indexOf('有什么可以帮您') >= 0") == "true";
    })) << "the page shows the answer";
    Shot("service-chat");

    // The page's "end the session" closes the window; flashing and the heartbeat stop.
    const int beatsAtClose = Heartbeats();
    Eval(*Notice()->Page(), "document.getElementById('close').click(); 1");
    ASSERT_TRUE(WaitFor([] { return Notice() == nullptr; })) << "the notice window goes";
    EXPECT_FALSE(Service().flashing);
    EXPECT_FALSE(Service().heartbeatOn);
    EXPECT_FALSE(Service().linkFetched);
    ASSERT_TRUE(WaitFor([] { return Service().workers == 0; }, 60)) << "the workers end";
    EXPECT_FALSE(Service().badgeLit);
    const int beatsAfter = Heartbeats();
    EXPECT_LE(beatsAfter, beatsAtClose + 1) << "at most the one under way";
    WaitFor([] { return false; }, 2.5 * kHeartbeatMs / 1000.0);
    EXPECT_EQ(Heartbeats(), beatsAfter) << "no heartbeat after the close";

    // With the window closed, the next answer fetches the link for the notification: the notice
    // window is prepared hidden, the badge flashes, and a click shows the window.
    ASSERT_TRUE(console.Say(token, "还在吗？"));
    ASSERT_TRUE(WaitFor([] { return Notice() != nullptr; })) << "prepared for the notification";
    EXPECT_TRUE(Service().linkFetched);
    EXPECT_TRUE(SeesBadgeToggle()) << "the badge flashes";
    ASSERT_TRUE(WaitFor([] { return Eval(*Notice()->Page(), "document.readyState") == "complete"; }, 60));
    WaitFor([] { return false; }, 1);
    EXPECT_FALSE(Notice()->IsWindowVisible()) << "waits for a click on the badge";
    Click(BadgeCentre());
    ASSERT_TRUE(WaitFor([] { return Notice()->IsWindowVisible(); }));
    ExpectNoBlankBody(BodyUntilThePagePainted());
    EXPECT_TRUE(Service().flashing) << "flashes while the window stays open";
    Shot("service-notified");
    EXPECT_TRUE(WaitFor([] { return Notice()->Header() == std::string("我正在和[") + kAgent + "]聊天"; }))
        << "the prepared page talks to its window too: " << Notice()->Header();
    EXPECT_EQ(Heartbeats(), beatsAfter) << "the heartbeat stays stopped";

    // The bridge's own close method, called from the page's own script after this evaluation
    // has returned (the window goes while the call is under way).
    EXPECT_EQ(Eval(*Notice()->Page(), "setTimeout(function () { window.external.API_close(); }, 0); 1"), "1");
    ASSERT_TRUE(WaitFor([] { return Notice() == nullptr; })) << "the script's close";
    EXPECT_TRUE(WaitFor([] { return !Service().flashing; }));
    console.Stop();
}

}  // namespace
}  // namespace velmoor::test

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("VELMOOR_HEARTBEAT_MS", std::to_string(velmoor::test::kHeartbeatMs).c_str(), 1);
    return velmoor::test::RunTestsOnDesktop(velmoor::test::g_desktop);
}
