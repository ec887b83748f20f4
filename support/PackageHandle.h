#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/PackageItem.h"
#include "support/PackageResult.h"

namespace velmoor {

class IStagedFile;

// The reading side of a zip package: one archive opened for reading, the folder its entries
// are extracted into, and the entry last described. Extraction never writes outside that
// folder: names that climb out, absolute names, links and paths through links that lead
// elsewhere are refused, and each file is written under a temporary name and renamed into place
// only once all of it has arrived intact, so a failed entry leaves nothing half-written behind.
// Sizes are bounded per entry and per package, so a hostile archive cannot fill the disk.
class PackageHandle {
public:
    static constexpr int kClosedKind = 0;
    static constexpr int kReadingKind = 1;  // an archive opened for reading

    static constexpr std::uint64_t kMaxEntryBytes = 64ull << 20;
    static constexpr std::uint64_t kMaxPackageBytes = 256ull << 20;
    // The most entries one package is read for (the count a plain zip directory can hold).
    static constexpr std::int64_t kMaxEntries = 65535;
    static constexpr std::size_t kReadBufferSize = 16384;

    PackageHandle() = default;
    PackageHandle(const PackageHandle&) = delete;
    PackageHandle& operator=(const PackageHandle&) = delete;
    ~PackageHandle();

    int Kind() const { return m_zip != nullptr ? kReadingKind : kClosedKind; }
    const std::string& BaseFolder() const { return m_baseFolder; }

    // Opens the archive; the base folder starts as the current folder.
    PackageResult Open(const std::string& archivePath);
    // Sets the folder entries are extracted into (a separator is added when missing).
    PackageResult SetBaseFolder(const std::string& folder);
    // Describes entry `index`; -1 asks for the number of entries (in the item's index).
    PackageResult GetItem(int index, PackageItem& item);
    // Extracts entry `index` to `targetName` below the base folder. A folder entry is created;
    // a file replaces whatever file was there. Refused target names and entries that are
    // neither files nor folders give kPackageBadArguments and write nothing; an entry larger
    // than the bounds gives kPackageWriteFailed before anything is written.
    PackageResult ExtractItem(int index, const std::string& targetName);
    PackageResult Close();

private:
    // What extraction needs from the entry's header beyond the item.
    struct EntryFacts {
        bool encrypted = false;
        bool folder = false;
        bool special = false;  // a link, device or pipe: never made
        std::uint32_t unixMode = 0;
        std::uint64_t uncompressedSize = 0;
    };

    PackageResult ReadItem(int index);
    PackageResult PositionOn(int index);
    PackageResult ReadCurrentEntry(int index);
    void CloseEntry();
    PackageResult MakeFolders(const std::string& relativeFolder) const;
    PackageResult ExtractFile(const std::string& relativePath);
    PackageResult CopyEntry(IStagedFile& file, std::uint64_t expectedBytes);
    unsigned FileMode() const;

    void* m_zip = nullptr;  // the minizip reader
    int m_entryCount = 0;
    int m_position = -1;    // the entry minizip stands on
    int m_openEntry = -1;   // the entry open for reading
    int m_corruptFrom = -1; // the first entry that cannot be reached: it and all after it fail
    std::string m_baseFolder;
    int m_cachedIndex = -1;
    PackageItem m_cachedItem;
    EntryFacts m_cachedFacts;
    std::vector<char> m_buffer;  // allocated on first use, reused for every entry
    std::uint64_t m_extractedBytes = 0;
};

// The reading layer as its callers use it; each call also sets the last package result.
// A null handle gives kPackageBadArguments; a handle not open for reading, kPackageNotReading.
std::unique_ptr<PackageHandle> OpenPackage(const std::string& archivePath);
PackageResult SetPackageBaseFolder(PackageHandle* handle, const std::string& folder);
PackageResult GetPackageItem(PackageHandle* handle, int index, PackageItem& item);
PackageResult ExtractPackageItem(PackageHandle* handle, int index, const std::string& targetName);
// Closes the archive and frees the handle (a handle of another kind is left alone).
PackageResult ClosePackage(std::unique_ptr<PackageHandle>& handle);

}  // namespace velmoor
