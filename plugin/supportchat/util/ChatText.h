#pragma once
#include "util/SupportUtilApi.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmoor::chat {

// A caller's narrow string as UTF-8: null is empty, valid UTF-8 stays as it is, anything else is
// read as GBK (the Chinese narrow code page, so the GBK bytes of "咨询-" arrive intact); bytes
// that are neither become U+FFFD, one for each ill-formed part as in support/TextCoding.
SUPPORTUTIL_API std::string NarrowToUtf8(const char* text);

SUPPORTUTIL_API bool IsUtf8(std::string_view text);

// The values of a service reply: its first line must be "ok" and at least `count` lines must
// follow (a trailing "\r" of each line is dropped). Anything else is no reply.
SUPPORTUTIL_API std::optional<std::vector<std::string>> ParseReply(std::string_view body, size_t count);

// A chat page address fit to hand to the caller: http or https, printable ASCII, no spaces,
// bounded in length.
SUPPORTUTIL_API bool IsUsableLink(std::string_view link);

// A service token: 1 to 64 letters and digits.
SUPPORTUTIL_API bool IsUsableToken(std::string_view token);

// A decimal counter of the service, 0 or more; anything else is no number.
SUPPORTUTIL_API std::optional<long long> ParseCounter(std::string_view text);

// "k1=v1&k2=v2" with every value percent-encoded.
SUPPORTUTIL_API std::string BuildQuery(const std::vector<std::pair<std::string, std::string>>& pairs);

// Origin of the chat service. `host` is what the caller passed: an origin ("https://kf.example")
// or a bare host ("kf.example[:port]", taken as https); empty or unusable gives the built-in
// customer-service site. VELMOOR_PORTAL in the environment replaces either, as it does for every
// portal address of the program.
SUPPORTUTIL_API std::string ServiceOrigin(const std::string& host);

}  // namespace velmoor::chat
