// The plug-in's exports, loaded as the game window loads them, against the demo portal's chat
// service (also through a restart) and against services that are dead, slow or answer nonsense.
#include "FakeChatService.h"
#include "SpawnedProcess.h"
#include "SupportChat.h"
#include "common/ScopedEnv.h"
#include "common/ScratchFolder.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <regex>

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;

// Far above every bound of the plug-in: these guard against hangs, they do not measure speed.
constexpr int kHangGuardSeconds = 60;
constexpr const char* kAccount = "20260001";
constexpr const char* kGroup = "DOZeroz";
constexpr const char kGbkTitle[] = "\xD7\xC9\xD1\xAF-";  // "咨询-" in GBK

struct Exports {
    SupportChatInitFn init = nullptr;
    SupportChatOnGetLinkFn onGetLink = nullptr;
    SupportChatSetAccountFn setAccount = nullptr;
    SupportChatSetLinkFn setLink = nullptr;
    SupportChatOnStateFn onState = nullptr;
};

const Exports& Plugin()
{
    static const Exports exports = [] {
        Exports e;
        void* library = ::dlopen(SUPPORTCHAT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return e;
        e.init = reinterpret_cast<SupportChatInitFn>(::dlsym(library, "init"));
        e.onGetLink = reinterpret_cast<SupportChatOnGetLinkFn>(::dlsym(library, "ongetlok"));
        e.setAccount = reinterpret_cast<SupportChatSetAccountFn>(::dlsym(library, "setacc"));
        e.setLink = reinterpret_cast<SupportChatSetLinkFn>(::dlsym(library, "setlnk"));
        e.onState = reinterpret_cast<SupportChatOnStateFn>(::dlsym(library, "onstate"));
        return e;
    }();
    return exports;
}

// What the notification callback received, from the plug-in's thread.
struct Notifications {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> links;
};
Notifications g_notifications;

void RecordNotification(const char* link)
{
    {
        std::lock_guard lock(g_notifications.lock);
        g_notifications.links.push_back(link ? link : "(null)");
    }
    g_notifications.arrived.notify_all();
}

size_t NotificationCount()
{
    std::lock_guard lock(g_notifications.lock);
    return g_notifications.links.size();
}

// Waits for notification number `index` (from 0); none when the guard runs out.
std::optional<std::string> AwaitNotification(size_t index)
{
    std::unique_lock lock(g_notifications.lock);
    if (!g_notifications.arrived.wait_for(lock, std::chrono::seconds(kHangGuardSeconds),
                                          [&] { return g_notifications.links.size() > index; }))
        return std::nullopt;
    return g_notifications.links[index];
}

// What the state callback received, in order.
struct States {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<int> seen;
};
States g_states;

void RecordState(int state)
{
    {
        std::lock_guard lock(g_states.lock);
        g_states.seen.push_back(state);
    }
    g_states.arrived.notify_all();
}

std::vector<int> StatesSeen()
{
    std::lock_guard lock(g_states.lock);
    return g_states.seen;
}

// Waits until `state` is reported after the first `from` reports; false when the guard runs out.
bool AwaitState(int state, size_t from)
{
    std::unique_lock lock(g_states.lock);
    return g_states.arrived.wait_for(lock, std::chrono::seconds(kHangGuardSeconds), [&] {
        return std::find(g_states.seen.begin() + std::min(from, g_states.seen.size()), g_states.seen.end(), state) !=
               g_states.seen.end();
    });
}

// Runs `call` on a thread of its own and gives its result, or none when it has not returned
// within the hang guard (the thread is then left behind).
template <typename Call>
auto Bounded(Call call) -> std::optional<decltype(call())>
{
    using Result = decltype(call());
    struct Outcome {
        std::mutex lock;
        std::condition_variable done;
        std::optional<Result> value;
    };
    auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, call] {
        Result value = call();
        std::lock_guard lock(outcome->lock);
        outcome->value = std::move(value);
        outcome->done.notify_all();
    }).detach();
    std::unique_lock lock(outcome->lock);
    outcome->done.wait_for(lock, std::chrono::seconds(kHangGuardSeconds), [&] { return outcome->value.has_value(); });
    return outcome->value;
}

int Init(const std::string& host, const std::string& uid, const std::string& serverName = "龙脊要塞")
{
    return Plugin().init(host.c_str(), kAccount, kGroup, uid.c_str(), serverName.c_str(), "tavu", "0", "S4", "32",
                         "cs");
}

std::string SetLink(const std::string& name, const std::string& uid)
{
    const char* link = Plugin().setLink(kAccount, kGroup, name.c_str(), kGbkTitle, uid.c_str());
    return link ? link : "(null)";
}

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A request of the test itself (the agent's side); the status, or 0 without an answer.
long Http(const std::string& url, const std::string* form, std::string& body)
{
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(kHangGuardSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (form)
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, form->c_str());
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return status;
}

std::string Escape(const std::string& text)
{
    char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

// A scratch folder of this test process, removed at its end.
fs::path Scratch()
{
    static const ScratchFolder folder("supportchat-test");
    return folder.Path();
}

// The demo portal, started once for all tests that talk to it; on a free port, or on `port`.
// Its conversations stay in memory: a restart forgets every player.
class DemoPortal {
public:
    explicit DemoPortal(int port = 0)
        : m_process({"python3", VELMOOR_SOURCE_DIR "/tools/demo-portal/portal.py", "--port", std::to_string(port),
                     "--chat-store", ":memory:", "--quiet"},
                    Scratch() / "portal.out")
    {
        const std::regex serving("serving (http://127\\.0\\.0\\.1:[0-9]+)");
        WaitUntil([&] {
            std::smatch match;
            const std::string text = m_process.Output();
            if (std::regex_search(text, match, serving))
                m_origin = match[1];
            return !m_origin.empty();
        }, kHangGuardSeconds);
    }
    const std::string& Origin() const { return m_origin; }
    int Port() const { return m_origin.empty() ? 0 : std::stoi(m_origin.substr(m_origin.rfind(':') + 1)); }

private:
    SpawnedProcess m_process;
    std::string m_origin;
};

class SupportChatDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_portal = std::make_unique<DemoPortal>(); }
    static void TearDownTestSuite() { s_portal.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(Plugin().init && Plugin().onGetLink && Plugin().setAccount && Plugin().setLink) << ::dlerror();
        ASSERT_FALSE(s_portal->Origin().empty()) << "the demo portal did not start";
    }

    std::string Origin() const { return s_portal->Origin(); }

    std::string AgentConsoleState() const
    {
        std::string body;
        Http(Origin() + "/chat/agent/api/state?wait=0&name=" + Escape("小月") + "&status=" + Escape("在线"), nullptr,
             body);
        return body;
    }

    long AgentSays(const std::string& link, const std::string& text) const
    {
        const std::string token = link.substr(link.find("t=") + 2);
        const std::string form = "t=" + token + "&name=" + Escape("小月") + "&text=" + Escape(text);
        std::string body;
        return Http(Origin() + "/chat/agent/api/say", &form, body);
    }

    static inline std::unique_ptr<DemoPortal> s_portal;
    ScopedEnv m_noPortal{"VELMOOR_PORTAL", nullptr};
};

TEST_F(SupportChatDemo, PlayerTalksToAnAgentAndIsNotifiedOfEveryAnswer)
{
    ASSERT_EQ(Bounded([&] { return Init(Origin(), "30001"); }), 1);
    Plugin().onGetLink(&RecordNotification);
    EXPECT_EQ(Bounded([] { return Plugin().setAccount(kAccount, kGroup, kGbkTitle, "30001"); }), 1);
    const std::string link = Bounded([] { return SetLink("玩家甲", "30001"); }).value_or("");
    ASSERT_EQ(link.rfind(Origin() + "/chat/?t=", 0), 0u) << link;

    // The agent sees the new conversation (nothing asked yet), with the GBK title and the UTF-8 fields readable.
    const std::string state = AgentConsoleState();
    for (const char* needle : {"咨询-", "玩家甲", "龙脊要塞", "\"f1\": \"30001\"", "\"status\": \"new\""})
        EXPECT_NE(state.find(needle), std::string::npos) << needle << " in " << state;

    // The chat page reports the agent to the notice window and can close it.
    std::string page;
    EXPECT_EQ(Http(link, nullptr, page), 200);
    EXPECT_NE(page.find("DialogBoxTopInfo"), std::string::npos);
    EXPECT_NE(page.find("API_close"), std::string::npos);

    const size_t before = NotificationCount();
    ASSERT_EQ(AgentSays(link, "您好，请问有什么可以帮您？"), 200);
    EXPECT_EQ(AwaitNotification(before), link);
    ASSERT_EQ(AgentSays(link, "还在吗？"), 200);
    EXPECT_EQ(AwaitNotification(before + 1), link);
}

TEST_F(SupportChatDemo, AnotherPlayersStepsAreRefused)
{
    ASSERT_EQ(Bounded([&] { return Init(Origin(), "30002"); }), 1);
    EXPECT_EQ(Bounded([] { return Plugin().setAccount(kAccount, kGroup, kGbkTitle, "39999"); }), 0);
    EXPECT_EQ(Bounded([] { return SetLink("someone", "39999"); }), "");
}

TEST_F(SupportChatDemo, EnvironmentReplacesTheHostGivenByTheCaller)
{
    ScopedEnv portal("VELMOOR_PORTAL", Origin());
    ASSERT_EQ(Bounded([] { return Init(FakeChatService::DeadOrigin(), "30003"); }), 1);
    EXPECT_EQ(Bounded([] { return SetLink("玩家乙", "30003"); }).value_or("").rfind(Origin() + "/chat/?t=", 0), 0u);
}

TEST_F(SupportChatDemo, NullArgumentsAreEmptyTexts)
{
    ScopedEnv portal("VELMOOR_PORTAL", Origin());
    // An empty account number is refused by the service; nothing crashes and setlnk stays a text.
    EXPECT_EQ(Bounded([] {
        return Plugin().init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }), 0);
    Plugin().onGetLink(nullptr);
    EXPECT_EQ(Bounded([] { return Plugin().setAccount(nullptr, nullptr, nullptr, nullptr); }), 0);
    EXPECT_EQ(Bounded([] {
        const char* link = Plugin().setLink(nullptr, nullptr, nullptr, nullptr, nullptr);
        return std::string(link ? link : "(null)");
    }), "");
}

// Every export ends in bounded time and fails safely, whichever way the service misbehaves,
// both when the registration itself meets the fault and when only the later calls do. The state
// callback hears, inside the calls, whether the service answered at all.
TEST(SupportChatBadService, EveryExportEndsAndFailsSafely)
{
    ASSERT_TRUE(Plugin().init && Plugin().onState) << ::dlerror();
    ScopedEnv noPortal("VELMOOR_PORTAL", nullptr);
    using B = FakeChatService::Behaviour;
    constexpr int kGone = SUPPORTCHAT_UNREACHABLE;
    constexpr int kThere = SUPPORTCHAT_ANSWERING;
    struct Case {
        const char* what;
        B behaviour;
        int status;
        std::string body;
        int accountResult;  // when the registration was answered
        int state;          // what the state callback heard last
    };
    static constexpr char kBinary[] = "ok\n\x00\xff\x01" "http://x\n";
    const std::vector<Case> cases = {
        {"never answers", B::Silent, 0, "", 0, kGone},
        {"trickles forever", B::Trickle, 0, "", 0, kGone},
        {"answers no HTTP", B::NotHttp, 0, "", 0, kGone},
        {"answers an error status", B::Body, 500, "ok\nx\n", 0, kThere},
        {"answers a page", B::Body, 200, "<html><body>maintenance</body></html>", 0, kThere},
        {"answers empty", B::Body, 200, "", 0, kThere},
        {"answers far too much", B::Body, 200, "ok\n" + std::string(1 << 20, 'A'), 0, kGone},
        {"answers ok with unusable values", B::Body, 200, "ok\njavascript:alert(1)\n-1\n", 1, kThere},
        {"answers binary", B::Body, 200, std::string(kBinary, sizeof kBinary - 1), 1, kThere},
    };
    Plugin().onGetLink(&RecordNotification);
    Plugin().onState(&RecordState);
    const size_t notifiedBefore = NotificationCount();
    for (const Case& c : cases) {
        for (const bool answerInit : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (answerInit ? ", after a good registration" : ""));
            FakeChatService service(c.behaviour, answerInit, c.status, c.body);
            const std::string origin = service.Origin();
            EXPECT_EQ(Bounded([&] { return Init(origin, "40001"); }), answerInit ? 1 : 0);
            EXPECT_EQ(Bounded([] { return Plugin().setAccount(kAccount, kGroup, kGbkTitle, "40001"); }),
                      answerInit ? c.accountResult : 0);
            EXPECT_EQ(Bounded([] { return SetLink("玩家丙", "40001"); }), "");
            ASSERT_FALSE(StatesSeen().empty());
            EXPECT_EQ(StatesSeen().back(), c.state);
        }
    }
    {
        SCOPED_TRACE("nobody listens");
        const std::string dead = FakeChatService::DeadOrigin();
        EXPECT_EQ(Bounded([&] { return Init(dead, "40001"); }), 0);
        EXPECT_EQ(Bounded([] { return SetLink("玩家丙", "40001"); }), "");
        EXPECT_EQ(StatesSeen().back(), kGone);
    }
    Plugin().onState(nullptr);
    EXPECT_EQ(NotificationCount(), notifiedBefore);
}

// The service restarts and forgets every player: the watcher says it is gone, registers the
// player anew once it is back and says so, and the player's steps work again, with a new chat
// page whose agent answers reach the player.
TEST(SupportChatRestart, TheWatcherReportsTheOutageAndRegistersTheForgottenPlayerAnew)
{
    ASSERT_TRUE(Plugin().init && Plugin().onState) << ::dlerror();
    ScopedEnv noPortal("VELMOOR_PORTAL", nullptr);
    auto portal = std::make_unique<DemoPortal>();
    ASSERT_FALSE(portal->Origin().empty());
    const std::string origin = portal->Origin();
    const int port = portal->Port();
    Plugin().onState(&RecordState);
    ASSERT_EQ(Bounded([&] { return Init(origin, "50001"); }), 1);
    Plugin().onGetLink(&RecordNotification);
    const std::string before = Bounded([] { return SetLink("玩家丁", "50001"); }).value_or("");
    ASSERT_EQ(before.rfind(origin + "/chat/?t=", 0), 0u) << before;

    const size_t atKill = StatesSeen().size();
    portal.reset();
    ASSERT_TRUE(AwaitState(SUPPORTCHAT_UNREACHABLE, atKill)) << "the watcher's poll met the outage";
    const size_t atRestart = StatesSeen().size();
    portal = std::make_unique<DemoPortal>(port);
    ASSERT_EQ(portal->Origin(), origin);
    ASSERT_TRUE(AwaitState(SUPPORTCHAT_REREGISTERED, atRestart)) << "the forgotten player is registered anew";

    EXPECT_EQ(Bounded([] { return Plugin().setAccount(kAccount, kGroup, kGbkTitle, "50001"); }), 1);
    const std::string after = Bounded([] { return SetLink("玩家丁", "50001"); }).value_or("");
    EXPECT_EQ(after.rfind(origin + "/chat/?t=", 0), 0u) << after;
    EXPECT_NE(after, before) << "a new conversation, a new page";
    const size_t notified = NotificationCount();
    const std::string token = after.substr(after.find("t=") + 2);
    const std::string form = "t=" + token + "&name=" + Escape("小月") + "&text=" + Escape("欢迎回来");
    std::string body;
    ASSERT_EQ(Http(origin + "/chat/agent/api/say", &form, body), 200);
    EXPECT_EQ(AwaitNotification(notified), after);
    Plugin().onState(nullptr);
}

// The plug-in's watcher is stopped at process exit (and at unload) even while its long poll is
// held open, or stuck on a service that never answers.
TEST(SupportChatProcess, ExitAndUnloadStopTheWatcher)
{
    DemoPortal portal;
    ASSERT_FALSE(portal.Origin().empty());
    FakeChatService silent(FakeChatService::Behaviour::Silent, true);
    const struct {
        const char* what;
        std::string origin;
        std::vector<std::string> flags;
    } cases[] = {
        {"live service", portal.Origin(), {"--once"}},
        {"live service, unloaded", portal.Origin(), {"--once", "--unload"}},
        {"silent service", silent.Origin(), {"--once"}},
        {"silent service, unloaded", silent.Origin(), {"--once", "--unload"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> argv{SUPPORTCHAT_PROBE};
        argv.insert(argv.end(), c.flags.begin(), c.flags.end());
        argv.push_back(c.origin);
        SpawnedProcess probe(argv, Scratch() / "probe.out");
        EXPECT_EQ(probe.Wait(kHangGuardSeconds), 0) << probe.Output();
        EXPECT_NE(probe.Output().find("init: 1 "), std::string::npos) << probe.Output();
        if (c.flags.back() == "--unload") {
            EXPECT_NE(probe.Output().find("unloaded: 1"), std::string::npos) << probe.Output();
        }
    }
}

}  // namespace
}  // namespace velmoor::test
