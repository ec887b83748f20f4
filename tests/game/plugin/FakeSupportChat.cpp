// A stand-in for the chat plug-in that the game-window tests load in its place: it records
// every call with its arguments, answers as the test set it up, and calls the registered
// callbacks when the test asks. It can play a service that forgot the player (the account and
// link steps fail until the next "init"), one that does not answer (calls fail and say so through
// the state callback, on a change, as the plug-in does; steps after a registration that got no
// answer fail without asking) and one that hangs (calls wait until the test lets them go). Built twice:
// complete, and (FAKE_WITHOUT_LOOKUPS) without "setacc", "ongetlok" and "onstate", as an older
// plug-in lacks them.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "plugin/supportchat/SupportChat.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A held call gives up after this, so that a test of a program that waits for it fails rather
// than hangs.
constexpr auto kHoldGuard = std::chrono::seconds(20);

struct Fake {
    std::mutex lock;
    std::condition_variable released;
    std::string calls;  // one line a call
    int initResult = 1;
    int accountResult = 1;
    bool nullLink = false;
    std::string link = "http://chat.example/p/1";
    bool registered = true;    // the last "init" got an answer: without, steps ask no service
    bool forgotten = false;    // the service restarted: steps fail until "init"
    bool unreachable = false;  // nothing answers
    bool holding = false;      // calls wait for the test
    int held = 0;              // calls waiting now
    bool saidUnreachable = false;  // the state callback heard so last
    SupportChatNotify callback = nullptr;
    SupportChatStateNotify stateCallback = nullptr;
};

Fake& State()
{
    static Fake fake;
    return fake;
}

std::string Arg(const char* text) { return text != nullptr ? text : "(null)"; }

void Record(const std::string& call)
{
    std::lock_guard<std::mutex> lock(State().lock);
    State().calls += call + "\n";
}

// What a call to the service meets: waits while the test holds calls, then tells whether the
// service answered, as the real plug-in does through its state callback.
bool Answered(std::unique_lock<std::mutex>& lock)
{
    Fake& fake = State();
    ++fake.held;
    fake.released.notify_all();
    fake.released.wait_for(lock, kHoldGuard, [&] { return !fake.holding; });
    --fake.held;
    fake.released.notify_all();
    const bool answered = !fake.unreachable;
    const bool changed = fake.saidUnreachable == answered;
    fake.saidUnreachable = !answered;
    SupportChatStateNotify notify = changed ? fake.stateCallback : nullptr;
    lock.unlock();
    if (notify != nullptr)
        notify(answered ? SUPPORTCHAT_ANSWERING : SUPPORTCHAT_UNREACHABLE);
    lock.lock();
    return answered;
}

}  // namespace

FAKE_EXPORT int init(const char* host, const char* account, const char* group, const char* f1, const char* f4,
                     const char* f2, const char* f5, const char* f3, const char* f6, const char* source)
{
    Record("init " + Arg(host) + " " + Arg(account) + " " + Arg(group) + " " + Arg(f1) + "," + Arg(f4) + "," +
           Arg(f2) + "," + Arg(f5) + "," + Arg(f3) + "," + Arg(f6) + " " + Arg(source));
    std::unique_lock<std::mutex> lock(State().lock);
    State().registered = Answered(lock);
    if (!State().registered)
        return 0x100;
    if (State().initResult != 0)
        State().forgotten = false;
    // Only the low byte counts: the high bits must be ignored.
    return State().initResult | 0x100;
}

#ifndef FAKE_WITHOUT_LOOKUPS
FAKE_EXPORT void ongetlok(SupportChatNotify callback)
{
    Record("ongetlok");
    std::lock_guard<std::mutex> lock(State().lock);
    State().callback = callback;
}

FAKE_EXPORT int setacc(const char* account, const char* group, const char* title, const char* f1)
{
    Record("setacc " + Arg(account) + " " + Arg(group) + " " + Arg(title) + " " + Arg(f1));
    std::unique_lock<std::mutex> lock(State().lock);
    if (!State().registered || !Answered(lock) || State().forgotten)
        return 0x100;
    return State().accountResult | 0x100;
}

FAKE_EXPORT void onstate(SupportChatStateNotify callback)
{
    Record("onstate");
    std::lock_guard<std::mutex> lock(State().lock);
    State().stateCallback = callback;
}
#endif

FAKE_EXPORT const char* setlnk(const char* account, const char* group, const char* f0, const char* title,
                               const char* f1)
{
    Record("setlnk " + Arg(account) + " " + Arg(group) + " " + Arg(f0) + " " + Arg(title) + " " + Arg(f1));
    thread_local std::string link;
    std::unique_lock<std::mutex> lock(State().lock);
    if (!State().registered || !Answered(lock) || State().forgotten) {
        link.clear();
        return link.c_str();
    }
    link = State().link;
    return State().nullLink ? nullptr : link.c_str();
}

// The test's controls.

FAKE_EXPORT void fake_reset(int initResult, int accountResult, const char* link)
{
    std::lock_guard<std::mutex> lock(State().lock);
    State().calls.clear();
    State().initResult = initResult;
    State().accountResult = accountResult;
    State().nullLink = link == nullptr;
    State().link = link != nullptr ? link : "";
    State().registered = true;
    State().forgotten = false;
    State().unreachable = false;
    State().holding = false;
    State().saidUnreachable = false;
    State().released.notify_all();
}

// The service from now on: `forgotten` forgets the player until the next "init", `unreachable`
// answers nothing, `holding` keeps every call waiting until it is cleared.
FAKE_EXPORT void fake_service(int forgotten, int unreachable, int holding)
{
    std::lock_guard<std::mutex> lock(State().lock);
    State().forgotten = forgotten != 0;
    State().unreachable = unreachable != 0;
    State().holding = holding != 0;
    State().released.notify_all();
}

// Waits until `count` calls are held (at most the hold guard); the number held.
FAKE_EXPORT int fake_await_held(int count)
{
    std::unique_lock<std::mutex> lock(State().lock);
    State().released.wait_for(lock, kHoldGuard, [&] { return State().held >= count; });
    return State().held;
}

// Calls the registered state callback on the caller's thread; 0 when there is none.
FAKE_EXPORT int fake_state(int state)
{
    SupportChatStateNotify callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(State().lock);
        callback = State().stateCallback;
    }
    if (callback == nullptr)
        return 0;
    callback(state);
    return 1;
}

// The calls so far, one a line; the text stays valid until the next call of this function.
FAKE_EXPORT const char* fake_calls()
{
    static std::string copy;
    std::lock_guard<std::mutex> lock(State().lock);
    copy = State().calls;
    return copy.c_str();
}

// Calls the registered callback on the caller's thread, as the plug-in's own thread would.
FAKE_EXPORT int fake_notify(const char* link)
{
    SupportChatNotify callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(State().lock);
        callback = State().callback;
    }
    if (callback == nullptr)
        return 0;
    callback(link);
    return 1;
}
