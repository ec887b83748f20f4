#pragma once
#include <string>

namespace velmoor {

// How the Linux adapter list turns the kernel's facts into the system-neutral ones.

// The MIB-II interface type of a kernel hardware type (ARPHRD_*): 6 Ethernet, 9 token ring,
// 15 FDDI, 23 PPP, 24 loopback, 28 SLIP, 1 for anything else.
long InterfaceType(unsigned short hardwareType);

// The description of an adapter, naming its maker where that is VMware so that the virtual
// adapters VMware adds are recognised as Windows describes them: its host-side "vmnet"
// interfaces and its emulated devices (PCI vendor 0x15ad, the vmxnet drivers). Otherwise the
// driver's name, or the interface's.
std::string AdapterDescription(const std::string& name, const std::string& driver, const std::string& vendor);

}  // namespace velmoor
