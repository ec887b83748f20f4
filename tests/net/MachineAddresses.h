#pragma once
#include <set>
#include <string>

namespace velmoor::test {

// This machine's six-byte hardware addresses as the system lists them (sysfs on Linux, the
// adapter list on Windows), upper case and joined by "-", without loopback's and other all-zero
// ones.
std::set<std::string> MachineAddresses();

}  // namespace velmoor::test
