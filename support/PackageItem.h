#pragma once
#include <cstdint>
#include <ctime>
#include <span>
#include <string>

#include "platform/WinTypes.h"

namespace velmoor {

// File attributes as the package records them (the Windows values, which archives made on
// MS-DOS-like hosts carry in the low byte of their external attributes).
constexpr DWORD kFileAttributeReadOnly = 0x01;
constexpr DWORD kFileAttributeHidden = 0x02;
constexpr DWORD kFileAttributeSystem = 0x04;
constexpr DWORD kFileAttributeDirectory = 0x10;
constexpr DWORD kFileAttributeArchive = 0x20;

// A point in time as the package records it: 100-nanosecond units since 1601-01-01 UTC.
using PackageTime = std::uint64_t;

// One entry of a package as the reading layer describes it.
struct PackageItem {
    // The entry's index; for the query with index -1, the number of entries.
    std::int32_t index = 0;
    // The entry's path inside the archive, UTF-8, after the leading drive, separators and
    // "/../" parts have been dropped.
    std::string name;
    DWORD attributes = 0;
    PackageTime accessTime = 0;
    PackageTime creationTime = 0;
    PackageTime writeTime = 0;
    // Sizes from the entry's header; sizes beyond the 32-bit range read as its maximum.
    std::int32_t compressedSize = 0;
    std::int32_t uncompressedSize = 0;
};

// Seconds since 1970-01-01 UTC as a package time, and back.
PackageTime PackageTimeFromUnix(std::int64_t seconds);
timespec UnixFromPackageTime(PackageTime time);

// The three times of an entry: the DOS date and time (local time, converted to UTC), replaced by
// whatever an extended-timestamp block ("UT") in `extraField` carries.
struct PackageTimes {
    PackageTime access = 0;
    PackageTime creation = 0;
    PackageTime write = 0;
};
PackageTimes ReadPackageTimes(const std::tm& dosLocalTime, std::span<const unsigned char> extraField);

// True for the hosts whose external attributes carry MS-DOS attributes in their low byte
// (MS-DOS, VM/CMS, Windows NTFS, VFAT); other hosts keep a Unix mode in the high half.
bool HostRecordsDosAttributes(unsigned hostSystem);

// The attributes of an entry from its "version made by" host byte and external attributes.
DWORD PackageAttributes(unsigned hostSystem, std::uint32_t externalAttributes);

}  // namespace velmoor
