#pragma once
#include <memory>
#include <string>
#include <vector>

namespace velmoor {

// Which proxies the user's settings choose for a request.
class IProxyResolver {
public:
    virtual ~IProxyResolver() = default;
    // The proxies for `url`, most preferred first, each as "scheme://host:port" ("direct://" for
    // a direct connection); empty when the lookup fails. Callable from any thread.
    virtual std::vector<std::string> ProxiesFor(const std::string& url) const = 0;
};

// The resolver that follows the user's proxy settings (on Linux the desktop's settings and the
// usual proxy environment variables), the same one for every caller.
std::shared_ptr<const IProxyResolver> SystemProxyResolver();

}  // namespace velmoor
