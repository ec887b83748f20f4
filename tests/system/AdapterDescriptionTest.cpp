/*
 * Checks how an adapter's name, driver and vendor id become its description. VMware adapters get a
 * descriptive name, found through the vmnet name, a vmxnet driver or the vendor id. Any other
 * adapter is described by its driver, or by its own name when the driver is empty.
 */
#include "system/linux/LinuxAdapterFacts.h"

#include <gtest/gtest.h>

namespace velmoor {
namespace {

TEST(AdapterDescription, NamesVmwareAdapters)
{
    struct Case {
        const char *name, *driver, *vendor, *description;
    };
    // The vendor id alone can mark an ordinary e1000 driver as VMware's, while r8169 under a
    // different vendor keeps just the driver name.
    const Case cases[] = {
        {"vmnet8", "", "", "VMware Virtual Ethernet Adapter for vmnet8"},
        {"ens160", "vmxnet3", "0x15ad", "VMware Virtual Ethernet Adapter (vmxnet3)"},
        {"ens33", "e1000", "0x15ad", "VMware Virtual Ethernet Adapter (e1000)"},
        {"eth0", "vmxnet", "", "VMware Virtual Ethernet Adapter (vmxnet)"},
        {"eth0", "virtio_net", "", "virtio_net"},
        {"enp3s0", "r8169", "0x10ec", "r8169"},
        {"docker0", "", "", "docker0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdapterDescription(c.name, c.driver, c.vendor), c.description) << c.name << " " << c.driver;
}

}  // namespace
}  // namespace velmoor
