#include "system/NetworkAvailability.h"

#include <gio/gio.h>

namespace velmoor {

bool IsSystemNetworkAvailable()
{
    // GIO's network monitor: NetworkManager's view where it runs, else the routing table's.
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    return monitor != nullptr && g_network_monitor_get_network_available(monitor);
}

}  // namespace velmoor
