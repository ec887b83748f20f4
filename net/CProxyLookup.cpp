/*
 * Chooses the proxy libcurl is given by walking the resolver's answers in order and taking the
 * first one whose scheme libcurl can use.
 */
#include "net/CProxyLookup.h"

#include "support/TextUtils.h"

namespace velmoor {

CProxyLookup::CProxyLookup(std::shared_ptr<const IProxyResolver> resolver) : resolver(std::move(resolver))
{
}

std::optional<std::string> CurlProxyText(const std::string& proxy)
{
    const auto end = proxy.find("://");
    if (end == std::string::npos)
        return std::nullopt;
    const std::string scheme = ToLowerAscii(proxy.substr(0, end));
    const std::string rest = proxy.substr(end);
    if (scheme == "direct")
        return std::string();
    if (scheme == "http" || scheme == "https" || scheme == "socks4" || scheme == "socks4a")
        return scheme + rest;
    if (scheme == "socks5" || scheme == "socks")
        return "socks5h" + rest;
    return std::nullopt;
}

std::string CProxyLookup::ProxyFor(const std::string& url) const
{
    // Without a resolver of its own, the lookup falls back to SystemProxyResolver() on each call.
    const std::shared_ptr<const IProxyResolver> active = resolver ? resolver : SystemProxyResolver();
    for (const std::string& proxy : active->ProxiesFor(url)) {
        if (const auto text = CurlProxyText(proxy))
            return *text;
    }
    // No usable entry, an empty answer list included, means a direct connection.
    return {};
}

}  // namespace velmoor
