#pragma once
#include <string>
#include <string_view>

#include "platform/IWebView.h"

namespace velmoor {

// The program's own page for a page that failed to load, and the rules around it: which failures
// it replaces, what it says, how long it waits before trying again. The same for every backend.

// The address scheme of the page's "重试" link; such addresses never reach a web engine.
constexpr std::string_view kRetryScheme = "velmoor-retry:";
// The error page inside the program file.
constexpr int kErrorPageResource = 170;
constexpr const char* kErrorPageResourceType = "HTML";

// Only the main page's failures to reach its server (and its server's 5xx answers) are replaced:
// a frame, a missing page (4xx) or an address the engine cannot show keep what the engine shows.
bool ReplacesPage(const LoadFailureReport& report);

// The wait before the next automatic retry once a page has failed `failures` times in a row:
// 2 s, doubling, at most 30 s.
unsigned RetryDelaySeconds(int failures);

// The server's name in `url` ("web.orvel.com"); "" when it names none.
std::string HostOf(std::string_view url);

struct ErrorPageText {
    std::string heading;  // what failed, with the server's name
    std::string reason;   // why, in a sentence
};
ErrorPageText DescribeFailure(const LoadFailureReport& report);

// The page for `report`: its text, the "重试" link to `retryAddress` and the seconds until the
// automatic retry, every value escaped for HTML.
std::string ErrorPageHtml(const LoadFailureReport& report, const std::string& retryAddress, unsigned retrySeconds);

}  // namespace velmoor
