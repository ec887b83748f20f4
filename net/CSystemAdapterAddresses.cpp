/*
 * Lists the hardware address of each non-loopback system link in ReadSystemLinks' order. A link
 * that reports no address still adds an entry.
 */
#include "net/CSystemAdapterAddresses.h"

#include "net/SystemLinks.h"

namespace velmoor {

std::vector<std::vector<unsigned char>> CSystemAdapterAddresses::PhysicalAddresses()
{
    std::vector<std::vector<unsigned char>> addresses;
    for (const stNetworkAdapter& link : ReadSystemLinks()) {
        if (!link.loopback)
            addresses.push_back(link.address);
    }
    return addresses;
}

}  // namespace velmoor
