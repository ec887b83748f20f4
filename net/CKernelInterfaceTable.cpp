/*
 * Builds the table by copying each system link's interface type and hardware address into a row,
 * keeping the links' order.
 */
#include "net/CKernelInterfaceTable.h"

#include "net/SystemLinks.h"

namespace velmoor {

std::vector<stInterfaceRow> CKernelInterfaceTable::Walk()
{
    std::vector<stInterfaceRow> rows;
    for (const stNetworkAdapter& link : ReadSystemLinks())
        rows.push_back({link.interfaceType, link.address});
    return rows;
}

}  // namespace velmoor
