/*
 * Lists this machine's hardware addresses straight from the system, so tests can check the
 * reported identity without the code under test. On Windows it reads GetAdaptersAddresses;
 * elsewhere it reads each interface's address file under /sys/class/net. Both keep only six-byte,
 * non-zero addresses, as upper-case pairs joined by "-".
 */
#include "MachineAddresses.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <iphlpapi.h>
#endif

namespace velmoor::test {

namespace {

constexpr std::size_t kHardwareAddressBytes = 6;

#ifdef _WIN32
// Room for the adapter list of a machine with many adapters, asked for once more if it grew.
constexpr ULONG kAdapterListRoom = 64 * 1024;

std::string AddressText(const BYTE* bytes)
{
    std::string text;
    char byte[4] = {};
    for (std::size_t i = 0; i < kHardwareAddressBytes; ++i) {
        // Four bytes hold "-XX" and its terminator; the first byte gets no leading "-".
        std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : "-%02X", bytes[i]);
        text += byte;
    }
    return text;
}
#endif

}  // namespace

#ifdef _WIN32
std::set<std::string> MachineAddresses()
{
    std::set<std::string> addresses;
    ULONG size = kAdapterListRoom;
    std::vector<unsigned char> buffer(size);
    ULONG result = ::GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    // On overflow the call sets size to what it needs, so one more call with that room is made;
    // any other failure gives an empty set.
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, 0);
        result = ::GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR)
        return addresses;
    for (auto* entry = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); entry; entry = entry->Next) {
        if (entry->PhysicalAddressLength != kHardwareAddressBytes)
            continue;
        const std::string text = AddressText(entry->PhysicalAddress);
        if (text != "00-00-00-00-00-00")
            addresses.insert(text);
    }
    return addresses;
}
#else
std::set<std::string> MachineAddresses()
{
    // "aa:bb:cc:dd:ee:ff": two digits per byte and a colon between.
    constexpr std::size_t kTextLength = kHardwareAddressBytes * 3 - 1;
    std::set<std::string> addresses;
    std::error_code error;
    // With the error_code form, a missing folder gives an empty set instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error)) {
        std::ifstream in(entry.path() / "address");
        std::string text;
        std::getline(in, text);
        // An unreadable file leaves text empty, which fails the length check.
        if (text.size() != kTextLength || text == "00:00:00:00:00:00")
            continue;
        std::replace(text.begin(), text.end(), ':', '-');
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        addresses.insert(text);
    }
    return addresses;
}
#endif

}  // namespace velmoor::test
