#pragma once
#include <string>
#include <vector>

namespace velmoor {

// How Windows' proxy settings read as text: the manual proxy list ("host:port", or
// "http=host:port;https=host:port;socks=host:port") and its bypass list ("<local>;*.example.com").

// The proxies for `url` from a list in that form, as ProxiesFor gives them ("http://host:port",
// "socks4://host:port"), or "direct://" when the list has none for the address's scheme or the
// bypass list names its host. Loopback addresses are always reached directly, as Windows does.
std::vector<std::string> ProxiesFromSettings(const std::string& url, const std::string& proxyList,
                                             const std::string& bypassList);

// The host of `url` in lower case, without brackets, port or user; "" when it has none.
std::string HostOfUrl(const std::string& url);

}  // namespace velmoor
