#pragma once
#include "util/SupportUtilApi.h"

#include <chrono>
#include <functional>
#include <string>

typedef void CURL;
typedef void CURLM;

namespace velmoor::chat {

enum class HttpResult {
    Reply,      // an answer arrived (any status)
    Failed,     // no connection, a broken or oversized answer
    TimedOut,   // the time limit ran out
    Aborted,    // the abort test said stop
};

// One HTTP GET at a time, bounded in time and size, that another thread can interrupt. Used by
// one thread at a time; only Wake may be called from another thread.
class SUPPORTUTIL_API CChatClient {
public:
    // Readies the HTTP library for the process; before the first client, while no other thread
    // uses it.
    static void StartLibrary();

    CChatClient();
    ~CChatClient();
    CChatClient(const CChatClient&) = delete;
    CChatClient& operator=(const CChatClient&) = delete;

    // Fetches `url` within `limit`. `abort` is asked whenever the transfer wakes up (at least
    // after every Wake) and ends it with Aborted when it answers true.
    HttpResult Get(const std::string& url, std::chrono::milliseconds limit, const std::function<bool()>& abort,
                   long& status, std::string& body);

    // Makes a running or the next Get ask its abort test at once.
    void Wake();

    static constexpr size_t kMaxBody = 64 * 1024;

private:
    static size_t Collect(char* data, size_t size, size_t count, void* self);

    CURLM* m_multi = nullptr;
    CURL* m_easy = nullptr;
    std::string m_body;
    bool m_overflow = false;
};

}  // namespace velmoor::chat
