#pragma once
#include "system/ProxyResolver.h"

#include <memory>
#include <optional>
#include <string>

namespace velmoor {

// Which proxy a request goes through, as the system's proxy settings decide it: the first of the
// resolver's answers that libcurl can use.
class CProxyLookup {
public:
    // The system's resolver, taken at the first lookup.
    CProxyLookup() = default;
    // A resolver of the caller's (tests use a fixed one).
    explicit CProxyLookup(std::shared_ptr<const IProxyResolver> resolver);

    // The proxy for `url` in libcurl's spelling ("http://host:port", "socks5h://host:port"), or
    // the empty text for a direct connection, which is also the answer when the lookup fails.
    std::string ProxyFor(const std::string& url) const;

private:
    std::shared_ptr<const IProxyResolver> resolver;
};

// One of the resolver's answers in libcurl's spelling: "" for "direct://", the address itself for
// http, https, socks4 and socks4a proxies, "socks5h://" for socks5 and plain socks ones (names are
// resolved by the proxy, as GLib's own SOCKS client does); nothing for a kind libcurl cannot use.
std::optional<std::string> CurlProxyText(const std::string& proxy);

}  // namespace velmoor
