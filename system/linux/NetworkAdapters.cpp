/*
 * Lists network interfaces as stNetworkAdapter records. getifaddrs entries are merged by interface
 * name. Each merged record then gets its MIB-II type from the kernel hardware type, its physical
 * flag and description from sysfs, and its default gateway from /proc/net/route. Adapters come out
 * ordered by name, as the std::map gathering them is keyed by it.
 */
#include "system/NetworkAdapters.h"

#include "system/linux/LinuxAdapterFacts.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace velmoor {

namespace {

// The routing table's destination of a default route.
constexpr const char* kDefaultDestination = "00000000";
constexpr int kHexBase = 16;

struct IfAddrsFree {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

// What one interface's entries say, before its device is looked up.
struct stLinkEntries {
    stNetworkAdapter adapter;
    unsigned short hardwareType = 0;  // ARPHRD_* value
};

std::string Ipv4Text(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

std::string Ipv4Text(const sockaddr* address)
{
    return Ipv4Text(reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
}

void TakePacketEntry(stLinkEntries& link, const ifaddrs& entry)
{
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
    link.adapter.index = static_cast<unsigned>(ll->sll_ifindex);
    link.hardwareType = ll->sll_hatype;
    // sll_halen is clamped to the size of sll_addr, so a bad length never reads past the array.
    const std::size_t length = std::min<std::size_t>(ll->sll_halen, sizeof ll->sll_addr);
    link.adapter.address.assign(ll->sll_addr, ll->sll_addr + length);
}

void TakeEntry(stLinkEntries& link, const ifaddrs& e)
{
    stNetworkAdapter& adapter = link.adapter;
    adapter.name = e.ifa_name;
    // An interface has several entries; loopback stays set once any entry carries IFF_LOOPBACK.
    adapter.loopback = adapter.loopback || (e.ifa_flags & IFF_LOOPBACK) != 0;
    if (e.ifa_addr->sa_family == AF_PACKET) {
        TakePacketEntry(link, e);
    } else if (e.ifa_addr->sa_family == AF_INET && adapter.ip.empty()) {
        adapter.ip = Ipv4Text(e.ifa_addr);
        adapter.mask = e.ifa_netmask ? Ipv4Text(e.ifa_netmask) : "0.0.0.0";
    }
}

std::string FirstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Whether a device backs the interface, and its description from the driver and PCI vendor.
void TakeDevice(stNetworkAdapter& adapter)
{
    const std::filesystem::path device = "/sys/class/net/" + adapter.name + "/device";
    std::error_code error;
    // The error_code overloads never throw. A failed read_symlink leaves the driver "", and a
    // missing vendor file gives "".
    adapter.physical = std::filesystem::exists(device, error);
    std::string driver, vendor;
    if (adapter.physical) {
        const auto link = std::filesystem::read_symlink(device / "driver", error);
        if (!error)
            driver = link.filename().string();
        vendor = FirstLine(device / "vendor");
    }
    adapter.description = AdapterDescription(adapter.name, driver, vendor);
}

// Default gateways by interface, from the kernel's IPv4 routing table.
std::map<std::string, std::string> ReadGateways()
{
    std::map<std::string, std::string> gateways;
    std::ifstream routes("/proc/net/route");
    std::string line;
    // The first line is skipped as column titles.
    std::getline(routes, line);  // column titles
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway;
        if (!(fields >> name >> destination >> gateway) || destination != kDefaultDestination)
            continue;
        in_addr address{};
        // The table prints the address's raw 32-bit value in hexadecimal. Parsing it back into
        // s_addr unchanged restores the same bytes.
        address.s_addr = static_cast<in_addr_t>(std::strtoul(gateway.c_str(), nullptr, kHexBase));
        // emplace keeps the first default route found for an interface.
        gateways.emplace(name, Ipv4Text(address));
    }
    return gateways;
}

}  // namespace

long InterfaceType(unsigned short hardwareType)
{
    switch (hardwareType) {
    case ARPHRD_ETHER: return 6;
    case ARPHRD_IEEE802_TR: return 9;
    case ARPHRD_FDDI: return 15;
    case ARPHRD_PPP: return 23;
    case ARPHRD_LOOPBACK: return 24;
    case ARPHRD_SLIP:
    case ARPHRD_CSLIP: return 28;
    default: return 1;
    }
}

std::string AdapterDescription(const std::string& name, const std::string& driver, const std::string& vendor)
{
    // Prefix tests. "vmnet8" gives "VMware Virtual Ethernet Adapter for vmnet8". Vendor "0x15ad"
    // with driver "e1000" gives "VMware Virtual Ethernet Adapter (e1000)". Otherwise, "eth0" with
    // no driver gives "eth0".
    if (name.rfind("vmnet", 0) == 0)
        return "VMware Virtual Ethernet Adapter for " + name;
    if (vendor == "0x15ad" || driver.rfind("vmxnet", 0) == 0)
        return "VMware Virtual Ethernet Adapter (" + (driver.empty() ? name : driver) + ")";
    return driver.empty() ? name : driver;
}

std::vector<stNetworkAdapter> ListNetworkAdapters()
{
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0)
        return {};
    const std::unique_ptr<ifaddrs, IfAddrsFree> list(raw);

    std::map<std::string, stLinkEntries> byName;
    for (const ifaddrs* e = raw; e; e = e->ifa_next) {
        // Entries without a name or an address carry nothing to merge.
        if (e->ifa_name && e->ifa_addr)
            TakeEntry(byName[e->ifa_name], *e);
    }
    const auto gateways = ReadGateways();
    std::vector<stNetworkAdapter> adapters;
    for (auto& [name, link] : byName) {
        link.adapter.interfaceType = InterfaceType(link.hardwareType);
        TakeDevice(link.adapter);
        if (const auto gateway = gateways.find(name); gateway != gateways.end())
            link.adapter.gateway = gateway->second;
        adapters.push_back(std::move(link.adapter));
    }
    return adapters;
}

}  // namespace velmoor
