#pragma once
#include <string>
#include <vector>

namespace velmoor {

// One network adapter of the machine as the system reports it.
struct stNetworkAdapter {
    unsigned index = 0;                   // the system's interface index
    std::string name;                     // the system's name for it ("eth0", an adapter GUID)
    std::string description;              // its maker's or driver's description
    long interfaceType = 1;               // MIB-II ifType: 6 Ethernet, 24 loopback, 1 other ...
    bool loopback = false;
    bool physical = false;                // backed by a device rather than made up by software
    std::vector<unsigned char> address;   // hardware address, as the system reports it
    std::string ip, mask;                 // first IPv4 address and its mask, empty when none
    std::string gateway;                  // IPv4 default gateway through it, empty when none
};

// The machine's network adapters afresh, in no particular order; empty when they cannot be read.
std::vector<stNetworkAdapter> ListNetworkAdapters();

}  // namespace velmoor
