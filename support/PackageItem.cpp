/*
 * Converts zip entry metadata into package items. Times move between Unix seconds and 100 ns ticks
 * since 1601. They are read from the DOS date fields and then from UT extra blocks. Attributes
 * come from DOS bits or from the Unix mode in the high half of the external attributes, depending
 * on the host. The extra field is walked as id-and-size blocks, and the walk stops at a block that
 * runs past the field.
 */
#include "support/PackageItem.h"

namespace velmoor {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 1601-01-01 to 1970-01-01 in package time units.
constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

constexpr std::uint16_t kExtendedTimestampId = 0x5455;  // "UT"
constexpr unsigned char kHasWriteTime = 0x01;
constexpr unsigned char kHasAccessTime = 0x02;
constexpr unsigned char kHasCreationTime = 0x04;
constexpr std::size_t kBlockHeaderSize = 4;
constexpr std::size_t kTimestampSize = 4;

constexpr DWORD kDosAttributeMask = kFileAttributeReadOnly | kFileAttributeHidden | kFileAttributeSystem |
                                    kFileAttributeDirectory | kFileAttributeArchive;
constexpr std::uint32_t kUnixDirectoryBit = 0x40000000;   // S_IFDIR in the high half
constexpr std::uint32_t kUnixOwnerWriteBit = 0x00800000;  // S_IWUSR in the high half

std::uint16_t ReadLe16(const unsigned char* p)
{
    // Little-endian, like every zip header field.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int32_t ReadLe32(const unsigned char* p)
{
    // Assembled unsigned and then cast, so a timestamp with its top bit set reads as a negative
    // second count, before 1970.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// Applies one "UT" block. Its flags name the times the local header carries; a central header
// carries only the write time, so a time is taken only when its bytes are really there.
void ApplyExtendedTimestamp(std::span<const unsigned char> block, PackageTimes& times)
{
    if (block.empty())
        return;
    const unsigned char flags = block[0];
    std::size_t at = 1;
    // The flag bits map to fields in the order the times are stored: write, then access, then
    // creation.
    const struct {
        unsigned char bit;
        PackageTime PackageTimes::*time;
    } order[] = {{kHasWriteTime, &PackageTimes::write},
                 {kHasAccessTime, &PackageTimes::access},
                 {kHasCreationTime, &PackageTimes::creation}};
    for (const auto& field : order) {
        if ((flags & field.bit) == 0)
            continue;
        // A flagged time whose four bytes are missing ends the block; the times already read stay.
        if (at + kTimestampSize > block.size())
            return;
        times.*field.time = PackageTimeFromUnix(ReadLe32(block.data() + at));
        at += kTimestampSize;
    }
}

}  // namespace

bool HostRecordsDosAttributes(unsigned hostSystem)
{
    // Any host code other than the four listed is taken as recording a Unix mode.
    return hostSystem == 0 || hostSystem == 7 || hostSystem == 11 || hostSystem == 14;
}

PackageTime PackageTimeFromUnix(std::int64_t seconds)
{
    // Example: second 0 gives exactly kUnixEpochTicks; any time before 1601 clamps to 0.
    const std::int64_t ticks = seconds * kTicksPerSecond + kUnixEpochTicks;
    return ticks < 0 ? 0 : static_cast<PackageTime>(ticks);
}

timespec UnixFromPackageTime(PackageTime time)
{
    const std::int64_t sinceUnix = static_cast<std::int64_t>(time) - kUnixEpochTicks;
    std::int64_t seconds = sinceUnix / kTicksPerSecond;
    std::int64_t rest = sinceUnix % kTicksPerSecond;
    // Division truncates toward zero, so -1 tick would give 0 seconds and a rest of -1. This turns
    // it into -1 second plus 9999999 ticks, keeping tv_nsec in range.
    if (rest < 0) {
        rest += kTicksPerSecond;
        --seconds;
    }
    timespec when{};
    when.tv_sec = static_cast<time_t>(seconds);
    // One tick is 100 ns, so a rest of 9999999 gives 999999900.
    when.tv_nsec = static_cast<long>(rest * 100);
    return when;
}

PackageTimes ReadPackageTimes(const std::tm& dosLocalTime, std::span<const unsigned char> extraField)
{
    std::tm local = dosLocalTime;
    local.tm_isdst = -1;  // whatever daylight saving said on that day
    // mktime reads the fields as local time. A date it cannot represent leaves this step from
    // setting any of the three times.
    const std::time_t utc = std::mktime(&local);
    PackageTimes times;
    if (utc != static_cast<std::time_t>(-1))
        times.access = times.creation = times.write = PackageTimeFromUnix(utc);
    std::size_t at = 0;
    // Example: a 9-byte UT block holds id 0x5455, size 5, flag 1 and one 4-byte write time.
    while (at + kBlockHeaderSize <= extraField.size()) {
        const std::uint16_t id = ReadLe16(extraField.data() + at);
        const std::size_t size = ReadLe16(extraField.data() + at + 2);
        at += kBlockHeaderSize;
        if (size > extraField.size() - at)
            break;  // a block running past the field: the rest is not to be trusted
        if (id == kExtendedTimestampId)
            ApplyExtendedTimestamp(extraField.subspan(at, size), times);
        at += size;
    }
    return times;
}

DWORD PackageAttributes(unsigned hostSystem, std::uint32_t externalAttributes)
{
    if (HostRecordsDosAttributes(hostSystem))
        return externalAttributes & kDosAttributeMask;
    // Example: external 0x41ED0000 (mode 040755) gives archive | directory; its owner write bit is
    // set, so it is not read-only.
    DWORD attributes = kFileAttributeArchive;
    if ((externalAttributes & kUnixDirectoryBit) != 0)
        attributes |= kFileAttributeDirectory;
    if ((externalAttributes & kUnixOwnerWriteBit) == 0)
        attributes |= kFileAttributeReadOnly;
    return attributes;
}

}  // namespace velmoor
