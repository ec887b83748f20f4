#pragma once
#include "CChatWatcher.h"
#include "SupportChat.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmoor::chat {

class CChatClient;

// The registered player as the workers see it.
struct ChatSession {
    std::string origin;
    std::string token;      // empty while not registered
    uint64_t generation = 0;  // changes with every "init"
};

// The plug-in's state behind its exports: the player registered by the last "init", the
// notification and state callbacks and the watcher. Callers may use it from several threads at
// once.
class CSupportChat {
public:
    struct InitArgs {
        std::string host, account, group;
        std::string field1, field2, field3, field4, field5, field6, source;
    };

    // Held by every export for the length of its call. Once the plug-in is shutting down the
    // scope is not usable and the export answers as if the service were down.
    class ExportScope {
    public:
        ExportScope();
        ~ExportScope();
        ExportScope(const ExportScope&) = delete;
        ExportScope& operator=(const ExportScope&) = delete;
        bool Usable() const { return m_usable; }

    private:
        bool m_usable;
    };

    static CSupportChat& Instance();
    // Stops the watcher if the plug-in was ever used, and frees the state when no export is
    // running; at process exit and unload.
    static void ShutdownInstance();

    bool Init(const InitArgs& args);
    void SetCallback(SupportChatNotify callback);
    void SetStateCallback(SupportChatStateNotify callback);
    bool SetAccount(const std::string& account, const std::string& group, const std::string& title,
                    const std::string& uid);
    std::string SetLink(const std::string& account, const std::string& group, const std::string& name,
                        const std::string& title, const std::string& uid);

    // For the watcher.
    ChatSession Session() const;
    SupportChatNotify Callback() const { return m_callback.load(); }
    // Registers the session's player again with what the last "init" sent; false when that
    // failed or a newer "init" came in between.
    bool Reregister(const ChatSession& session, CChatClient& client, const std::function<bool()>& abort);
    // What a request met: an answer of any kind, or none (an aborted request counts as neither).
    // Tells the state callback when that changes what the service looked like.
    void ReportOutcome(HttpResult result);
    // The watcher registered the forgotten player again.
    void ReportReregistered();

private:
    CSupportChat();
    ~CSupportChat() = default;

    // Sends a registration; returns the service's token for the player, or "".
    std::string Register(const std::string& origin, const std::string& query, CChatClient& client,
                         const std::function<bool()>& abort);
    void NotifyState(int state) const;
    // A short call to the service; the reply's values after "ok", or none.
    std::optional<std::vector<std::string>> Call(const std::string& path,
                                                 const std::vector<std::pair<std::string, std::string>>& pairs,
                                                 size_t values);

    mutable std::mutex m_lock;
    ChatSession m_session;
    std::string m_registration;     // the query of the last "init"
    std::atomic<SupportChatNotify> m_callback{nullptr};
    std::atomic<SupportChatStateNotify> m_stateCallback{nullptr};
    std::atomic<int> m_serviceState{SUPPORTCHAT_ANSWERING};  // as last reported
    CChatWatcher m_watcher;
};

}  // namespace velmoor::chat
