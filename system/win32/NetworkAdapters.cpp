/*
 * Lists the machine's network adapters, each with its first IPv4 address, mask and gateway.
 * GetAdaptersAddresses fills one buffer with a linked list of entries, and FromEntry turns each
 * one into an stNetworkAdapter. DNS, multicast and anycast addresses are skipped, and gateways are
 * included. Any failure, or a list still too big after four tries, gives an empty result.
 */
#include "system/NetworkAdapters.h"

#include "system/win32/WideText.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <netioapi.h>

#include <vector>

namespace velmoor {

namespace {

// The list's size on a first try; the call says how much it needs when that is too little.
constexpr ULONG kFirstListSize = 16 * 1024;
// Tries at filling the buffer, counting the first.
constexpr int kListAttempts = 4;

std::string Ipv4Text(const SOCKADDR* address)
{
    // Starts empty, so a failed inet_ntop gives "".
    char text[INET_ADDRSTRLEN] = "";
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
    ::inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text);
    return text;
}

std::string MaskText(UINT8 prefixLength)
{
    ULONG mask = 0;
    if (::ConvertLengthToIpv4Mask(prefixLength, &mask) != NO_ERROR)
        return "0.0.0.0";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The mask is stored just as the call gave it, with no byte-order change.
    address.sin_addr.s_addr = mask;
    return Ipv4Text(reinterpret_cast<const SOCKADDR*>(&address));
}

bool IsIpv4(const SOCKET_ADDRESS& address)
{
    return address.lpSockaddr != nullptr && address.lpSockaddr->sa_family == AF_INET;
}

// Whether a device backs the interface rather than software (a tunnel, a filter).
bool IsHardwareInterface(NET_IFINDEX index)
{
    MIB_IF_ROW2 row{};
    row.InterfaceIndex = index;
    // A failed lookup counts as not hardware.
    return ::GetIfEntry2(&row) == NO_ERROR && row.InterfaceAndOperStatusFlags.HardwareInterface;
}

stNetworkAdapter FromEntry(const IP_ADAPTER_ADDRESSES& entry)
{
    stNetworkAdapter adapter;
    // IfIndex is zero on an adapter without IPv4, and then the IPv6 index is used.
    adapter.index = entry.IfIndex != 0 ? entry.IfIndex : entry.Ipv6IfIndex;
    adapter.name = entry.AdapterName != nullptr ? entry.AdapterName : "";
    adapter.description = entry.Description != nullptr ? Utf8Text(entry.Description) : std::string();
    adapter.interfaceType = static_cast<long>(entry.IfType);
    adapter.loopback = entry.IfType == IF_TYPE_SOFTWARE_LOOPBACK;
    // The loopback adapter is never looked up.
    adapter.physical = !adapter.loopback && IsHardwareInterface(adapter.index);
    adapter.address.assign(entry.PhysicalAddress, entry.PhysicalAddress + entry.PhysicalAddressLength);
    // Only the first IPv4 unicast address is taken; an adapter with IPv6 alone keeps ip and mask
    // as stNetworkAdapter starts them.
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = entry.FirstUnicastAddress; unicast; unicast = unicast->Next) {
        if (IsIpv4(unicast->Address)) {
            adapter.ip = Ipv4Text(unicast->Address.lpSockaddr);
            adapter.mask = MaskText(unicast->OnLinkPrefixLength);
            break;
        }
    }
    for (const IP_ADAPTER_GATEWAY_ADDRESS_LH* gateway = entry.FirstGatewayAddress; gateway; gateway = gateway->Next) {
        if (IsIpv4(gateway->Address)) {
            adapter.gateway = Ipv4Text(gateway->Address.lpSockaddr);
            break;
        }
    }
    return adapter;
}

}  // namespace

std::vector<stNetworkAdapter> ListNetworkAdapters()
{
    std::vector<unsigned char> buffer;
    ULONG size = kFirstListSize;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // The list may grow between the calls: the size is asked again a few times.
    for (int attempt = 0; attempt < kListAttempts && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        // On ERROR_BUFFER_OVERFLOW the call writes the size it needs into size, so the next try
        // allocates that much.
        buffer.assign(size, 0);
        result = ::GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_DNS_SERVER
                                            | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_ANYCAST,
                                        nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    std::vector<stNetworkAdapter> adapters;
    // No adapters at all, or any other error, ends here with an empty list.
    if (result != NO_ERROR)
        return adapters;
    // Each entry points into buffer, which outlives the loop; FromEntry copies all text out.
    for (auto* entry = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); entry; entry = entry->Next)
        adapters.push_back(FromEntry(*entry));
    return adapters;
}

}  // namespace velmoor
