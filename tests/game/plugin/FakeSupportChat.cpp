// A stand-in for the chat plug-in that the game-window tests load in its place: it records
// every call with its arguments, answers as the test set it up, and calls the registered
// callback when the test asks. Built twice: complete, and (FAKE_WITHOUT_LOOKUPS) without
// "setacc" and "ongetlok".
#include <mutex>
#include <string>

#include "plugin/supportchat/SupportChat.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Fake {
    std::mutex lock;
    std::string calls;  // one line a call
    int initResult = 1;
    int accountResult = 1;
    bool nullLink = false;
    std::string link = "http://chat.example/p/1";
    SupportChatNotify callback = nullptr;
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

}  // namespace

FAKE_EXPORT int init(const char* host, const char* account, const char* group, const char* f1, const char* f4,
                     const char* f2, const char* f5, const char* f3, const char* f6, const char* source)
{
    Record("init " + Arg(host) + " " + Arg(account) + " " + Arg(group) + " " + Arg(f1) + "," + Arg(f4) + "," +
           Arg(f2) + "," + Arg(f5) + "," + Arg(f3) + "," + Arg(f6) + " " + Arg(source));
    std::lock_guard<std::mutex> lock(State().lock);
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
    std::lock_guard<std::mutex> lock(State().lock);
    return State().accountResult | 0x100;
}
#endif

FAKE_EXPORT const char* setlnk(const char* account, const char* group, const char* f0, const char* title,
                               const char* f1)
{
    Record("setlnk " + Arg(account) + " " + Arg(group) + " " + Arg(f0) + " " + Arg(title) + " " + Arg(f1));
    thread_local std::string link;
    std::lock_guard<std::mutex> lock(State().lock);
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
