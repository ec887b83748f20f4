#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmoor::test {

// Archives for the package tests, written with minizip's zip writer so that every header field a
// hostile archive could set is under the test's control.
struct TestEntry {
    TestEntry(std::string entryName, std::string entryContent)
        : name(std::move(entryName)), content(std::move(entryContent))
    {
    }

    std::string name;
    std::string content;
    unsigned host = 0;                       // "version made by" host: 0 MS-DOS, 3 Unix
    std::uint32_t externalAttributes = 0x20; // the archive attribute
    // The DOS date and time (local time): year, month 1-12, day, hour, minute, second.
    int date[6] = {2021, 3, 4, 5, 6, 8};
    std::vector<unsigned char> extra;        // put in the local and the central header
    // When set, the content is deflated by the test and the headers declare this size instead.
    std::optional<std::uint64_t> declaredSize;
    std::string password;                    // encrypts the entry when not empty
};

// Writes the archive; false when minizip refused any step.
bool WriteTestArchive(const std::filesystem::path& path, const std::vector<TestEntry>& entries);

// An extended-timestamp ("UT") block holding the times whose flags are set, in the order
// write (1), access (2), creation (4).
std::vector<unsigned char> ExtendedTimestamp(unsigned char flags, std::vector<std::int32_t> times);

// Spoils the signature of central header number `entry` (0 is the first).
bool CorruptCentralHeader(const std::filesystem::path& archive, int entry);

// Flips bits in the compressed data of the first entry (whose name is `nameBytes` long and
// whose local header has no extra field).
bool CorruptFirstEntryData(const std::filesystem::path& archive, std::size_t nameBytes);

// Unix mode bits as a Unix host stores them in the external attributes.
constexpr std::uint32_t UnixAttributes(std::uint32_t mode)
{
    return mode << 16;
}

}  // namespace velmoor::test
