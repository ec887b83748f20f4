#include "CSupportChat.h"

#include "util/CChatClient.h"
#include "util/ChatText.h"

#include <chrono>

namespace velmoor::chat {

namespace {

// No export keeps its caller waiting longer than this, whatever the service does.
constexpr std::chrono::milliseconds kCallLimit{3000};

std::atomic<CSupportChat*> g_instance{nullptr};
// Exports running now, and whether the plug-in is going away. Both sequentially consistent: an
// export that counts itself in before the shutdown looks sees it; one that counts itself in
// after sees the shutdown and leaves the state alone.
std::atomic<int> g_callers{0};
std::atomic<bool> g_shuttingDown{false};

// Stops the watcher when the process exits or the library is unloaded, before the code it runs
// goes away.
struct ExitGuard {
    ~ExitGuard() { CSupportChat::ShutdownInstance(); }
} g_exitGuard;

}  // namespace

CSupportChat::CSupportChat() : m_watcher(*this)
{
    CChatClient::StartLibrary();
}

CSupportChat::ExportScope::ExportScope()
{
    ++g_callers;
    m_usable = !g_shuttingDown.load();
}

CSupportChat::ExportScope::~ExportScope()
{
    --g_callers;
}

CSupportChat& CSupportChat::Instance()
{
    // Freed only by the shutdown, and only while no export runs: a caller still inside an
    // export while the process exits must not meet a destroyed lock.
    static CSupportChat* const instance = [] {
        auto* made = new CSupportChat;
        g_instance.store(made);
        return made;
    }();
    return *instance;
}

void CSupportChat::ShutdownInstance()
{
    g_shuttingDown.store(true);
    CSupportChat* instance = g_instance.load();
    if (instance == nullptr || !instance->m_watcher.Stop())
        return;
    // On an unload nothing can be inside an export; at process exit a thread of the program may
    // be, and then the state stays for the little time the process has left.
    if (g_callers.load() == 0 && g_instance.exchange(nullptr) == instance)
        delete instance;
}

std::string CSupportChat::Register(const std::string& origin, const std::string& query, CChatClient& client,
                                   const std::function<bool()>& abort)
{
    long status = 0;
    std::string body;
    const HttpResult result = client.Get(origin + "/chat/api/init?" + query, kCallLimit, abort, status, body);
    ReportOutcome(result);
    if (result != HttpResult::Reply || status != 200)
        return {};
    const auto values = ParseReply(body, 1);
    return values && IsUsableToken(values->front()) ? values->front() : std::string();
}

bool CSupportChat::Init(const InitArgs& args)
{
    const std::string origin = ServiceOrigin(args.host);
    const std::string query = BuildQuery({
        {"acc", args.account}, {"grp", args.group}, {"f1", args.field1}, {"f2", args.field2},
        {"f3", args.field3},   {"f4", args.field4}, {"f5", args.field5}, {"f6", args.field6},
        {"src", args.source},
    });
    uint64_t generation = 0;
    {
        // The previous player stays unregistered unless this registration succeeds.
        std::lock_guard lock(m_lock);
        generation = ++m_session.generation;
        m_session.origin = origin;
        m_session.token.clear();
        m_registration = query;
    }
    m_watcher.Nudge();
    CChatClient client;
    const std::string token = Register(origin, query, client, nullptr);
    if (token.empty())
        return false;
    {
        std::lock_guard lock(m_lock);
        if (m_session.generation == generation)
            m_session.token = token;
    }
    m_watcher.Nudge();
    return true;
}

bool CSupportChat::Reregister(const ChatSession& session, CChatClient& client, const std::function<bool()>& abort)
{
    std::string query;
    {
        std::lock_guard lock(m_lock);
        if (m_session.generation != session.generation)
            return false;
        query = m_registration;
    }
    const std::string token = Register(session.origin, query, client, abort);
    std::lock_guard lock(m_lock);
    if (token.empty() || m_session.generation != session.generation)
        return false;
    m_session.token = token;
    return true;
}

void CSupportChat::SetCallback(SupportChatNotify callback)
{
    m_callback.store(callback);
    if (callback)
        m_watcher.Start();
    m_watcher.Nudge();
}

void CSupportChat::SetStateCallback(SupportChatStateNotify callback)
{
    m_stateCallback.store(callback);
}

void CSupportChat::NotifyState(int state) const
{
    if (SupportChatStateNotify callback = m_stateCallback.load())
        callback(state);
}

void CSupportChat::ReportOutcome(HttpResult result)
{
    if (result == HttpResult::Aborted)
        return;
    const bool answered = result == HttpResult::Reply;
    if (answered)
        m_watcher.ServiceAnswered();  // a watcher backing off need not wait for the service any longer
    const int state = answered ? SUPPORTCHAT_ANSWERING : SUPPORTCHAT_UNREACHABLE;
    if (m_serviceState.exchange(state) != state)
        NotifyState(state);
}

void CSupportChat::ReportReregistered()
{
    m_serviceState.store(SUPPORTCHAT_ANSWERING);
    NotifyState(SUPPORTCHAT_REREGISTERED);
}

ChatSession CSupportChat::Session() const
{
    std::lock_guard lock(m_lock);
    return m_session;
}

std::optional<std::vector<std::string>> CSupportChat::Call(
    const std::string& path, const std::vector<std::pair<std::string, std::string>>& pairs, size_t values)
{
    const ChatSession session = Session();
    if (session.token.empty())
        return std::nullopt;
    std::vector<std::pair<std::string, std::string>> all{{"t", session.token}};
    all.insert(all.end(), pairs.begin(), pairs.end());
    CChatClient client;
    long status = 0;
    std::string body;
    const HttpResult result = client.Get(session.origin + path + "?" + BuildQuery(all), kCallLimit, nullptr, status, body);
    ReportOutcome(result);
    if (result != HttpResult::Reply || status != 200)
        return std::nullopt;
    return ParseReply(body, values);
}

bool CSupportChat::SetAccount(const std::string& account, const std::string& group, const std::string& title,
                              const std::string& uid)
{
    return Call("/chat/api/account", {{"acc", account}, {"grp", group}, {"title", title}, {"uid", uid}}, 0)
        .has_value();
}

std::string CSupportChat::SetLink(const std::string& account, const std::string& group, const std::string& name,
                                  const std::string& title, const std::string& uid)
{
    const auto values =
        Call("/chat/api/link", {{"acc", account}, {"grp", group}, {"name", name}, {"title", title}, {"uid", uid}}, 1);
    return values && IsUsableLink(values->front()) ? values->front() : std::string();
}

}  // namespace velmoor::chat
