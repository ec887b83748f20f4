/*
 * Runs the plug-in's background long-poll loop. Start creates the one thread that executes Run.
 * Each round, Run reads the owner's current session, polls the watch endpoint and calls the
 * notification callback when the message counter advances, backing off after failures. Nudge,
 * ServiceAnswered and Stop reach the thread through m_lock, m_wake and the atomics. Raising
 * m_nudges or setting m_stopping makes Interrupted true, which ends both Pause and the request in
 * progress through its abort predicate. Run records the nudge count at the start of each round, so
 * a nudge interrupts only the round already under way.
 */
#include "CChatWatcher.h"

#include "CSupportChat.h"
#include "util/ChatText.h"

#include <algorithm>

namespace velmoor::chat {

namespace {

using namespace std::chrono_literals;

// How long the service may hold one poll, and how much longer the poll may take in all.
constexpr int kPollWaitSeconds = 20;
// Thirty seconds in all: the 20 the service may hold the poll plus 10 for the transfer.
constexpr std::chrono::milliseconds kPollLimit = std::chrono::seconds(kPollWaitSeconds) + 10s;
// Back-off after a failure: doubles from the first to the last step.
constexpr std::chrono::milliseconds kFirstBackoff = 1s;
// Pauses run 1, 2, 4, 8, 16 and then 30 seconds for every later failure, since 32 is capped to 30.
constexpr std::chrono::milliseconds kLastBackoff = 30s;
// A service that answers polls at once without news is not polled faster than this.
constexpr std::chrono::milliseconds kMinPollInterval = 1s;

}  // namespace

CChatWatcher::CChatWatcher(CSupportChat& owner) : m_owner(owner) {}

CChatWatcher::~CChatWatcher()
{
    Stop();
}

void CChatWatcher::Start()
{
    std::lock_guard lock(m_lock);
    // m_stopping keeps a stopped watcher from restarting, and joinable() keeps a second thread
    // from starting.
    if (m_stopping || m_thread.joinable())
        return;
    m_thread = std::thread(&CChatWatcher::Run, this);
}

void CChatWatcher::Nudge()
{
    {
        std::lock_guard lock(m_lock);
        // The count is raised under the same lock Pause waits with, so a waiter cannot check its
        // predicate and then miss this notify.
        ++m_nudges;
    }
    m_wake.notify_all();
    // Both wakes are needed because the thread may be waiting in Pause or inside m_client.Get.
    m_client.Wake();
}

void CChatWatcher::ServiceAnswered()
{
    // The nudge is limited to a backing-off watcher. Otherwise every answered export call would
    // abort the long poll in progress.
    if (m_backingOff.load())
        Nudge();
}

bool CChatWatcher::Stop()
{
    std::thread thread;
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        // The thread is taken out under the lock, so a second Stop finds nothing to join.
        thread.swap(m_thread);
    }
    m_wake.notify_all();
    m_client.Wake();
    // A thread cannot join itself, and the false return tells ShutdownInstance not to free the
    // state this thread is still using.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) {
        thread.join();
    } else if (thread.joinable()) {
        thread.detach();  // the callback itself ended the process; the thread is on its way out
        return false;
    }
    return true;
}

bool CChatWatcher::Interrupted(uint64_t nudges) const
{
    // True once Stop has run or any nudge came after `nudges` was read.
    return m_stopping.load() || m_nudges.load() != nudges;
}

void CChatWatcher::Pause(std::chrono::milliseconds span, uint64_t nudges)
{
    std::unique_lock lock(m_lock);
    // The predicate form covers spurious wake-ups and an interruption that came before the wait
    // began.
    m_wake.wait_for(lock, span, [&] { return Interrupted(nudges); });
}

CChatWatcher::PollOutcome CChatWatcher::Poll(const std::string& origin, const std::string& token, uint64_t nudges,
                                             long long& seq, std::string& link)
{
    const std::string url = origin + "/chat/api/watch?" +
                            BuildQuery({{"t", token}, {"since", std::to_string(seq)},
                                        {"wait", std::to_string(kPollWaitSeconds)}});
    long status = 0;
    std::string body;
    const HttpResult result = m_client.Get(url, kPollLimit, [&] { return Interrupted(nudges); }, status, body);
    m_owner.ReportOutcome(result);
    if (result == HttpResult::Aborted)
        return PollOutcome::Aborted;
    if (result != HttpResult::Reply)
        return PollOutcome::Failed;
    // The prefix test separates the service's answer for an unknown token from any other 404,
    // which counts as Failed.
    if (status == 404 && body.rfind("error", 0) == 0)
        return PollOutcome::Unknown;
    const auto values = ParseReply(body, 2);
    if (status != 200 || !values)
        return PollOutcome::Failed;
    const auto latest = ParseCounter((*values)[0]);
    if (!latest || !IsUsableLink((*values)[1]))
        return PollOutcome::Failed;
    // `seq` and `link` change only on a complete, valid reply.
    seq = *latest;
    link = (*values)[1];
    return PollOutcome::News;
}

void CChatWatcher::Run()
{
    uint64_t watchedGeneration = 0;
    std::string watchedToken;
    long long since = 0;
    std::chrono::milliseconds backoff = kFirstBackoff;
    while (!m_stopping) {
        const uint64_t nudges = m_nudges.load();
        const ChatSession session = m_owner.Session();
        // With no token or no callback there is nothing to watch, so the thread waits for a nudge,
        // or at most 30 seconds.
        if (session.token.empty() || !m_owner.Callback()) {
            Pause(kLastBackoff, nudges);
            continue;
        }
        if (session.generation != watchedGeneration || session.token != watchedToken) {
            // Another player, or the same one registered anew: start from their first message.
            watchedGeneration = session.generation;
            watchedToken = session.token;
            since = 0;
            backoff = kFirstBackoff;
        }
        const auto started = std::chrono::steady_clock::now();
        long long latest = since;
        std::string link;
        const PollOutcome outcome = Poll(session.origin, session.token, nudges, latest, link);
        // An abort means a nudge or Stop, so the thread rereads the session at once, without
        // backing off.
        if (outcome == PollOutcome::Aborted)
            continue;
        // A failed re-registration falls through into the back-off below.
        if (outcome == PollOutcome::Unknown &&
            m_owner.Reregister(session, m_client, [&] { return Interrupted(nudges); })) {
            m_owner.ReportReregistered();
            continue;
        }
        if (outcome != PollOutcome::News) {
            m_backingOff = true;
            Pause(backoff, nudges);
            m_backingOff = false;
            backoff = std::min(backoff * 2, kLastBackoff);
            continue;
        }
        backoff = kFirstBackoff;
        // For example, with `since` at 5, a reply of 7 calls back and polls again at once. A reply
        // of 0 after a service restart brings no news but resets `since` to 0.
        const bool news = latest > since;
        since = latest;  // also follows a service that counts again from the start
        if (news) {
            // The callback is read again because it may have been cleared while the poll was
            // running.
            if (SupportChatNotify callback = m_owner.Callback())
                callback(link.c_str());
            continue;
        }
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        // For example, an empty answer after 200 ms leads to an 800 ms pause.
        if (spent < kMinPollInterval)
            Pause(kMinPollInterval - spent, nudges);
    }
}

}  // namespace velmoor::chat
