/*
 * Answers whether the network is usable, from a replaceable probe when one is set and otherwise
 * from the system; a mutex guards the probe.
 */
#include "support/NetworkState.h"

#include <mutex>

#include "system/NetworkAvailability.h"

namespace velmoor {

namespace {
std::mutex g_probeLock;
std::function<bool()> g_probe;
}  // namespace

void SetNetworkProbe(std::function<bool()> probe)
{
    std::lock_guard<std::mutex> lock(g_probeLock);
    g_probe = std::move(probe);
}

bool IsNetworkAlive()
{
    {
        std::lock_guard<std::mutex> lock(g_probeLock);
        if (g_probe)
            return g_probe();
    }
    return IsSystemNetworkAvailable();
}

}  // namespace velmoor
