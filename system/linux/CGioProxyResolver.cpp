/*
 * Wraps a GIO proxy resolver behind IProxyResolver. Each instance holds its own counted reference
 * to the resolver. ProxiesFor asks the resolver synchronously for the proxy URIs of one URL and
 * copies them into strings. SystemProxyResolver builds one shared instance on first use and hands
 * it out.
 */
#include "system/linux/CGioProxyResolver.h"

#include <gio/gio.h>

namespace velmoor {

namespace {

struct StrvFree {
    void operator()(gchar** list) const { g_strfreev(list); }
};

std::shared_ptr<GProxyResolver> Hold(GProxyResolver* resolver)
{
    // A null resolver stays null, so ProxiesFor later answers with an empty list.
    if (!resolver)
        return nullptr;
    g_object_ref(resolver);
    return std::shared_ptr<GProxyResolver>(resolver, [](GProxyResolver* r) { g_object_unref(r); });
}

}  // namespace

CGioProxyResolver::CGioProxyResolver() : m_resolver(Hold(g_proxy_resolver_get_default()))
{
}

CGioProxyResolver::CGioProxyResolver(GProxyResolver* resolver) : m_resolver(Hold(resolver))
{
}

std::vector<std::string> CGioProxyResolver::ProxiesFor(const std::string& url) const
{
    if (!m_resolver)
        return {};
    const std::unique_ptr<gchar*, StrvFree> proxies(
        g_proxy_resolver_lookup(m_resolver.get(), url.c_str(), nullptr, nullptr));
    std::vector<std::string> list;
    for (gchar** p = proxies.get(); p && *p; ++p)
        list.emplace_back(*p);
    return list;
}

std::shared_ptr<const IProxyResolver> SystemProxyResolver()
{
    static const auto system = std::make_shared<const CGioProxyResolver>();
    return system;
}

}  // namespace velmoor
