#pragma once
#include "system/ProxyResolver.h"

typedef struct _GProxyResolver GProxyResolver;

namespace velmoor {

// A proxy resolver of GIO's answering for the system (tests hand in a fixed one).
class CGioProxyResolver : public IProxyResolver {
public:
    // GIO's default resolver, which follows the desktop's settings and the environment.
    CGioProxyResolver();
    // `resolver` itself; a reference is held.
    explicit CGioProxyResolver(GProxyResolver* resolver);

    std::vector<std::string> ProxiesFor(const std::string& url) const override;

private:
    std::shared_ptr<GProxyResolver> m_resolver;
};

}  // namespace velmoor
