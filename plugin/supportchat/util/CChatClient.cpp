/*
 * Runs one HTTP GET at a time through a libcurl multi handle that drives a single reused easy
 * handle, so that a wait can be cut short. Get resets and configures the easy handle, adds it to
 * the multi handle, then loops: it asks the abort test, lets curl work, reads completion messages
 * and polls for up to a second. Collect gathers the answer into m_body up to kMaxBody, and the
 * body is handed to the caller only with a Reply. StartLibrary has to run before the first client
 * is made.
 */
#include "util/CChatClient.h"

#include <curl/curl.h>

#include <algorithm>

namespace velmoor::chat {

namespace {

// A connection that cannot be made quickly will not be made in time for a caller either.
constexpr long kConnectLimitMs = 2000;
// Upper bound of one wait inside the transfer loop; Wake ends it earlier.
constexpr int kPollSliceMs = 1000;

}  // namespace

void CChatClient::StartLibrary()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

// Either handle may come back null when curl cannot create it; Get then answers Failed without
// touching the network.
CChatClient::CChatClient() : m_multi(curl_multi_init()), m_easy(curl_easy_init()) {}

CChatClient::~CChatClient()
{
    if (m_easy)
        curl_easy_cleanup(m_easy);
    if (m_multi)
        curl_multi_cleanup(m_multi);
}

size_t CChatClient::Collect(char* data, size_t size, size_t count, void* self)
{
    auto* client = static_cast<CChatClient*>(self);
    const size_t bytes = size * count;
    // With 65,000 bytes stored, a 1,000-byte chunk gives 66,000 > 65,536, so the flag is set;
    // returning fewer bytes than were offered makes libcurl stop the transfer.
    if (client->m_body.size() + bytes > kMaxBody) {
        client->m_overflow = true;
        return 0;  // ends the transfer with a write error
    }
    client->m_body.append(data, bytes);
    return bytes;
}

void CChatClient::Wake()
{
    if (m_multi)
        curl_multi_wakeup(m_multi);
}

HttpResult CChatClient::Get(const std::string& url, std::chrono::milliseconds limit,
                            const std::function<bool()>& abort, long& status, std::string& body)
{
    status = 0;
    body.clear();
    if (!m_multi || !m_easy)
        return HttpResult::Failed;
    m_body.clear();
    m_overflow = false;
    // A zero or negative limit becomes 1 ms, because curl reads a timeout of 0 as no timeout at
    // all.
    const long limitMs = std::max<long>(1, static_cast<long>(limit.count()));
    // Clears every option the previous Get set, so each request starts from curl's defaults.
    curl_easy_reset(m_easy);
    curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its timeouts, which is needed when transfers run on
    // threads other than the main one.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, limitMs);
    // A 500 ms limit connects within 500 ms; a 5,000 ms limit still has to connect within 2,000
    // ms.
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(limitMs, kConnectLimitMs));
    curl_easy_setopt(m_easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(m_easy, CURLOPT_USERAGENT, "SupportChat/1.0");
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CChatClient::Collect);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    // The handle was not added here, so returning at once needs no removal.
    if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK)
        return HttpResult::Failed;

    HttpResult result = HttpResult::Failed;
    bool done = false;
    while (!done) {
        // The abort test runs before every round of work, so a poll that Wake ended comes back
        // here first.
        if (abort && abort()) {
            result = HttpResult::Aborted;
            break;
        }
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK)
            break;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            done = true;
            const CURLcode code = message->data.result;
            // A write error from Collect still counts as Failed here, because of the overflow
            // flag.
            if (code == CURLE_OK && !m_overflow) {
                curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
                result = HttpResult::Reply;
            } else {
                result = code == CURLE_OPERATION_TIMEDOUT ? HttpResult::TimedOut : HttpResult::Failed;
            }
        }
        // curl reports nothing running but gave no completion message, so there is nothing left to
        // wait for.
        if (!done && running == 0)
            break;  // ended without a completion message: treat as failed
        // Waits on the transfer's sockets for at most kPollSliceMs; curl_multi_wakeup from Wake
        // ends the wait early.
        if (!done && curl_multi_poll(m_multi, nullptr, 0, kPollSliceMs, nullptr) != CURLM_OK)
            break;
    }
    // Removing the handle lets the next Get add it again; after a failure m_body keeps partial
    // data until that next Get clears it.
    curl_multi_remove_handle(m_multi, m_easy);
    if (result == HttpResult::Reply)
        body.swap(m_body);
    return result;
}

}  // namespace velmoor::chat
