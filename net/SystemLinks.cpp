/*
 * Reads the adapters, clears the hardware address of loopback ones, then sorts device-backed links
 * ahead of the rest.
 */
#include "net/SystemLinks.h"

#include <algorithm>

namespace velmoor {

std::vector<stNetworkAdapter> ReadSystemLinks()
{
    std::vector<stNetworkAdapter> links = ListNetworkAdapters();
    for (stNetworkAdapter& link : links) {
        if (link.loopback)
            link.address.clear();
    }
    std::sort(links.begin(), links.end(), [](const stNetworkAdapter& a, const stNetworkAdapter& b) {
        // For a physical a and a non-physical b, a comes first; links of the same kind go by
        // index, so 2 comes before 5.
        return a.physical != b.physical ? a.physical : a.index < b.index;
    });
    return links;
}

}  // namespace velmoor
