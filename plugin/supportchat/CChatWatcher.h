#pragma once
#include "util/CChatClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace velmoor::chat {

class CSupportChat;

// The plug-in's one worker: long-polls the chat service for agent messages to the registered
// player and calls the notification callback with the chat page's address. Backs off while the
// service is unreachable or answers nonsense, and registers the player again when the service
// has forgotten them (a restart).
class CChatWatcher {
public:
    explicit CChatWatcher(CSupportChat& owner);
    ~CChatWatcher();
    CChatWatcher(const CChatWatcher&) = delete;
    CChatWatcher& operator=(const CChatWatcher&) = delete;

    // Starts the thread once; does nothing after Stop.
    void Start();
    // The registration or the callback changed: drop the running poll and look again.
    void Nudge();
    // Another request got an answer: a watcher backing off from an unreachable service looks
    // again at once.
    void ServiceAnswered();
    // Ends the thread and waits for it; for good. False when the thread is the caller and goes
    // on for a moment.
    bool Stop();

private:
    enum class PollOutcome { News, Unknown, Failed, Aborted };

    void Run();
    PollOutcome Poll(const std::string& origin, const std::string& token, uint64_t nudges, long long& seq,
                     std::string& link);
    // Sleeps up to `span`; returns early on Stop or a nudge after `nudges`.
    void Pause(std::chrono::milliseconds span, uint64_t nudges);
    bool Interrupted(uint64_t nudges) const;

    CSupportChat& m_owner;
    CChatClient m_client;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::atomic<bool> m_stopping{false};
    std::atomic<uint64_t> m_nudges{0};
    std::atomic<bool> m_backingOff{false};
    std::thread m_thread;
};

}  // namespace velmoor::chat
