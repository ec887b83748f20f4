#pragma once
#include "system/NetworkAdapters.h"

#include <vector>

namespace velmoor {

// The machine's interfaces afresh: those backed by a device first, then the others (bridges,
// tunnels and the like, whose addresses may change from boot to boot), each group by index.
// Loopback carries no hardware address: whatever the system reports there names no hardware.
std::vector<stNetworkAdapter> ReadSystemLinks();

}  // namespace velmoor
