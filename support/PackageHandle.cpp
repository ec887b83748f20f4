/*
 * Reads zip archives through minizip and extracts their entries below a base folder. PackageHandle
 * keeps minizip's current entry, the first unreachable entry and a cache of the last entry
 * described, so describing the same entry again or moving forward does not restart the walk.
 * GetItem and ExtractItem both go through ReadItem. Extraction checks the sizes, the entry type
 * and the target, and makes each folder level in turn. It writes the file to a staged temporary
 * and places it only after its bytes and checksum check out. The free functions wrap a handle and
 * record each result in an atomic that GetLastPackageResult returns.
 */
#include "support/PackageHandle.h"

#include "support/PackagePath.h"
#include "support/PathText.h"
#include "support/TextCoding.h"
#include "system/Folders.h"
#include "system/PathSteps.h"
#include "system/PathSyntax.h"
#include "system/StagedFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

#include <unzip.h>

namespace velmoor {

namespace {

// Shared by all handles and atomic, so a reader on another thread sees a whole value; the last
// call to finish wins.
std::atomic<PackageResult> g_lastPackageResult{kPackageOk};

// Records a result and passes it through, so a wrapper can record and return in one step.
PackageResult Remember(PackageResult result)
{
    g_lastPackageResult = result;
    return result;
}

unzFile Zip(void* zip)
{
    return static_cast<unzFile>(zip);
}

// The zip version-made-by field keeps the host system in its high byte. A Unix host keeps its mode
// in the high 16 bits of the external attributes.
constexpr unsigned kHostShift = 8;
constexpr unsigned kUnixModeShift = 16;
// Bit 0 of the zip general purpose flag marks an encrypted entry.
constexpr std::uint32_t kEncryptedFlag = 0x0001;
constexpr unsigned kFolderMode = 0755;
constexpr unsigned kFileMode = 0644;
constexpr unsigned kReadOnlyFileMode = 0444;
constexpr unsigned kExecuteBits = 0111;
// The Unix mode a Unix host records for an entry: its type bits and the owner's execute bit.
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixRegularFile = 0100000;
constexpr std::uint32_t kUnixFolder = 0040000;
constexpr std::uint32_t kUnixOwnerExecute = 0100;

// Item sizes are 32-bit, so a 5 GiB entry reports INT32_MAX. EntryFacts keeps the full 64-bit size
// for the bounds checks.
std::int32_t Clamp32(std::uint64_t size)
{
    return static_cast<std::int32_t>(std::min<std::uint64_t>(size, INT32_MAX));
}

bool EndsWithSeparator(const std::string& name)
{
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// The name as text: cut at a NUL as a C string would be, and made valid UTF-8.
std::string NameText(std::string raw)
{
    // The buffer was sized from the header, so an embedded NUL cuts the name: "a\0b" becomes "a".
    raw.resize(std::strlen(raw.c_str()));
    return RepairUtf8(raw);
}

// tm_unz holds the full year, while std::tm wants years since 1900, so 2021 becomes 121; the
// zero-based month is copied unchanged.
std::tm DosLocalTime(const tm_unz& date)
{
    std::tm local{};
    local.tm_sec = static_cast<int>(date.tm_sec);
    local.tm_min = static_cast<int>(date.tm_min);
    local.tm_hour = static_cast<int>(date.tm_hour);
    local.tm_mday = static_cast<int>(date.tm_mday);
    local.tm_mon = static_cast<int>(date.tm_mon);
    local.tm_year = static_cast<int>(date.tm_year) - 1900;
    return local;
}

// A file's type as a Unix host records it; archives from other hosts carry no type there.
bool IsSpecialUnixType(std::uint32_t mode)
{
    // Mode 0120777 has type 0120000, neither regular nor folder, so it is special. Mode 0 from a
    // DOS host is not special.
    const std::uint32_t type = mode & kUnixTypeMask;
    return type != 0 && type != kUnixRegularFile && type != kUnixFolder;
}

// A real folder: a link to one does not count.
bool IsFolder(const std::string& path)
{
    return KindOfPath(path, LinkHandling::Report) == PathKind::Folder;
}

std::chrono::system_clock::time_point ClockTime(PackageTime time)
{
    // Package time counts 100 ns ticks since 1601. It passes through Unix seconds and nanoseconds,
    // then becomes the system clock's own duration.
    const timespec unixTime = UnixFromPackageTime(time);
    const auto sinceEpoch = std::chrono::seconds(unixTime.tv_sec) + std::chrono::nanoseconds(unixTime.tv_nsec);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

}  // namespace

PackageResult GetLastPackageResult()
{
    return g_lastPackageResult;
}

PackageHandle::~PackageHandle()
{
    // Releases minizip's reader when the caller never called Close.
    if (m_zip != nullptr)
        Close();
}

PackageResult PackageHandle::Open(const std::string& archivePath)
{
    // Opening again without Close would lose the reader already held.
    if (m_zip != nullptr)
        return kPackageInUse;
    SetBaseFolder(CurrentFolder());
    unzFile zip = unzOpen64(archivePath.c_str());
    if (zip == nullptr)
        return kPackageOpenFailed;
    unz_global_info64 global{};
    // An archive whose global info cannot be read is closed again, so m_zip is non-null only for a
    // fully opened archive.
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        unzClose(zip);
        return kPackageOpenFailed;
    }
    m_zip = zip;
    // The count is clamped, so an entry past index 65534 is never reachable.
    m_entryCount = static_cast<int>(std::min<ZPOS64_T>(global.number_entry, kMaxEntries));
    // minizip stands on the first entry once the archive is open.
    m_position = m_entryCount > 0 ? 0 : -1;
    return kPackageOk;
}

PackageResult PackageHandle::SetBaseFolder(const std::string& folder)
{
    if (folder.empty())
        return kPackageBadArguments;  // it would become the root folder
    m_baseFolder = WithTrailingSeparator(folder);
    return kPackageOk;
}

void PackageHandle::CloseEntry()
{
    // Any open entry is closed before minizip is asked to move or describe another entry.
    if (m_openEntry >= 0)
        unzCloseCurrentFile(Zip(m_zip));
    m_openEntry = -1;
}

PackageResult PackageHandle::GetItem(int index, PackageItem& item)
{
    if (m_zip == nullptr)
        return kPackageNotReading;
    // -1 is the count request; any other index must name a real entry.
    if (index < -1 || index >= m_entryCount)
        return kPackageBadArguments;
    CloseEntry();
    if (index == -1) {
        item = PackageItem{};
        item.index = m_entryCount;
        return kPackageOk;
    }
    const PackageResult result = ReadItem(index);
    if (result == kPackageOk)
        item = m_cachedItem;
    return result;
}

PackageResult PackageHandle::ReadItem(int index)
{
    // Once a step past some entry has failed, that entry and all later ones fail at once without
    // touching minizip; earlier entries stay readable.
    if (m_corruptFrom >= 0 && index >= m_corruptFrom)
        return kPackageCorrupt;
    // The cache counts only while minizip still stands on that entry, because ExtractFile reads
    // whichever entry minizip stands on.
    if (index == m_cachedIndex && index == m_position)
        return kPackageOk;
    if (const PackageResult result = PositionOn(index); result != kPackageOk)
        return result;
    return ReadCurrentEntry(index);
}

PackageResult PackageHandle::PositionOn(int index)
{
    // minizip steps only forward. An earlier index, or an unknown position after a failed walk,
    // restarts the walk from the first entry.
    if (m_position < 0 || index < m_position) {
        m_position = -1;
        if (unzGoToFirstFile(Zip(m_zip)) != UNZ_OK) {
            m_corruptFrom = 0;
            return kPackageCorrupt;
        }
        m_position = 0;
    }
    // Example: standing on 2 and asked for 5, the walk steps to 3; if the step from 3 fails,
    // m_corruptFrom becomes 4.
    while (m_position < index) {
        if (unzGoToNextFile(Zip(m_zip)) != UNZ_OK) {
            // minizip reads each header as it steps on it: nothing from here on can be reached.
            m_corruptFrom = m_position + 1;
            // The position is unknown after a failed step, so the next request for an earlier
            // entry starts over.
            m_position = -1;
            return kPackageCorrupt;
        }
        ++m_position;
    }
    return kPackageOk;
}

PackageResult PackageHandle::ReadCurrentEntry(int index)
{
    // Cleared first, so a failed read never leaves an old entry marked as cached.
    m_cachedIndex = -1;
    unz_file_info64 info{};
    // This first call only learns the sizes of the name and extra field, so the second call can
    // fill buffers of exactly those sizes.
    if (unzGetCurrentFileInfo64(Zip(m_zip), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return kPackageCorrupt;
    std::string rawName(info.size_filename, '\0');
    std::vector<unsigned char> extra(info.size_file_extra);
    if (unzGetCurrentFileInfo64(Zip(m_zip), nullptr, rawName.data(), rawName.size(), extra.data(), extra.size(),
                                nullptr, 0) != UNZ_OK)
        return kPackageReadFailed;

    const unsigned host = (info.version >> kHostShift) & 0xFF;
    const auto external = static_cast<std::uint32_t>(info.external_fa);
    // The DOS date is the fallback; a UT block in the extra field overrides the times it carries.
    const PackageTimes times = ReadPackageTimes(DosLocalTime(info.tmu_date), extra);
    PackageItem& item = m_cachedItem;
    item = PackageItem{};
    item.index = index;
    item.name = SanitisePackageName(NameText(std::move(rawName)));
    item.attributes = PackageAttributes(host, external);
    item.accessTime = times.access;
    item.creationTime = times.creation;
    item.writeTime = times.write;
    item.compressedSize = Clamp32(info.compressed_size);
    item.uncompressedSize = Clamp32(info.uncompressed_size);

    EntryFacts& facts = m_cachedFacts;
    facts = EntryFacts{};
    facts.encrypted = (info.flag & kEncryptedFlag) != 0;
    facts.folder = (item.attributes & kFileAttributeDirectory) != 0;
    // Hosts that record DOS attributes carry no Unix mode, so their entries are never special and
    // never get execute bits.
    facts.unixMode = HostRecordsDosAttributes(host) ? 0 : external >> kUnixModeShift;
    facts.special = IsSpecialUnixType(facts.unixMode);
    facts.uncompressedSize = info.uncompressed_size;
    // Set only after every field is filled, so an early return leaves no entry cached.
    m_cachedIndex = index;
    return kPackageOk;
}

PackageResult PackageHandle::ExtractItem(int index, const std::string& targetName)
{
    if (m_zip == nullptr)
        return kPackageNotReading;
    // Closed before the index check, so even a refused call leaves no entry open.
    CloseEntry();
    if (index < 0 || index >= m_entryCount)
        return kPackageBadArguments;
    if (const PackageResult result = ReadItem(index); result != kPackageOk)
        return result;
    const std::optional<std::string> relative = PackageRelativePath(targetName);
    // A refused name, or a link, device or pipe entry, is rejected before any folder is made.
    if (!relative || m_cachedFacts.special)
        return kPackageBadArguments;
    // A target name ending in a separator makes a folder even for an entry recorded as a file.
    if (m_cachedFacts.folder || EndsWithSeparator(targetName))
        return MakeFolders(*relative);
    return ExtractFile(*relative);
}

// Creates the base folder and `relativeFolder` below it one level at a time. Every level must
// be a real folder, not a link, so a link planted on the way cannot lead the extraction outside.
PackageResult PackageHandle::MakeFolders(const std::string& relativeFolder) const
{
    // The base folder is made as a whole; the levels below it are made one at a time so each one
    // can be checked.
    if (!CreateFolderTree(m_baseFolder, kFolderMode))
        return kPackageOpenFailed;
    std::string path = m_baseFolder;
    std::size_t start = 0;
    // With "/" as the separator, "a/b" under "/x/" makes "/x/a" and then "/x/a/b". An empty
    // relative folder makes only the base.
    while (start < relativeFolder.size()) {
        std::size_t end = relativeFolder.find('/', start);
        if (end == std::string::npos)
            end = relativeFolder.size();
        path.append(relativeFolder, start, end - start);
        // A folder that already exists is not a failure; whatever stands at the path is checked
        // next.
        if (CreateFolder(path, kFolderMode) == FolderCreation::Failed)
            return kPackageOpenFailed;
        if (!IsFolder(path))
            return kPackageBadArguments;
        path += PathSeparator();
        start = end + 1;
    }
    return kPackageOk;
}

PackageResult PackageHandle::ExtractFile(const std::string& relativePath)
{
    const std::uint64_t size = m_cachedFacts.uncompressedSize;
    // Written as a subtraction so the sum cannot overflow. With 250 MiB already extracted, any
    // entry over 6 MiB is refused.
    if (size > kMaxEntryBytes || size > kMaxPackageBytes - m_extractedBytes)
        return kPackageWriteFailed;
    // Checked after the bounds, so an oversized encrypted entry reports a write failure.
    if (m_cachedFacts.encrypted)
        return kPackageNeedsPassword;
    const auto slash = relativePath.rfind('/');
    const std::string relativeFolder = slash == std::string::npos ? std::string() : relativePath.substr(0, slash);
    if (const PackageResult result = MakeFolders(relativeFolder); result != kPackageOk)
        return result;
    // The entry's "/" separated name becomes a path of the system's.
    const std::string folder = m_baseFolder + WithSystemSeparators(WithTrailingSeparator(relativeFolder));
    const std::string target = m_baseFolder + WithSystemSeparators(relativePath);
    // A folder standing at the target is never replaced by a file.
    if (IsFolder(target))
        return kPackageOpenFailed;

    // The temporary is created in the target's own folder, and Place later moves it to the target
    // name.
    const std::unique_ptr<IStagedFile> file = CreateStagedFile(folder);
    if (!file)
        return kPackageOpenFailed;
    if (unzOpenCurrentFile(Zip(m_zip)) != UNZ_OK)
        return kPackageCorrupt;
    // Recorded so that CloseEntry closes the entry when copying fails and this returns early.
    m_openEntry = m_cachedIndex;
    if (const PackageResult result = CopyEntry(*file, size); result != kPackageOk)
        return result;
    // minizip checks the entry's CRC when it closes a fully read entry, so a mismatch shows only
    // here, after every byte was copied.
    const int closed = unzCloseCurrentFile(Zip(m_zip));
    m_openEntry = -1;
    if (closed != UNZ_OK)
        return kPackageInflateFailed;  // the bytes do not match the entry's checksum

    // Only the access and write times are applied; the creation time is not.
    const stFileTimes times = {ClockTime(m_cachedItem.accessTime), ClockTime(m_cachedItem.writeTime)};
    if (!file->Finish(times, FileMode()))
        return kPackageWriteFailed;
    if (!file->Place(target))
        return kPackageOpenFailed;
    // Only the bytes of files actually placed count toward the package bound.
    m_extractedBytes += size;
    return kPackageOk;
}

// Copies the open entry to `file`; it must inflate to exactly the size its header declares.
PackageResult PackageHandle::CopyEntry(IStagedFile& file, std::uint64_t expectedBytes)
{
    if (m_buffer.empty())
        m_buffer.resize(kReadBufferSize);
    std::uint64_t copied = 0;
    for (;;) {
        const int got = unzReadCurrentFile(Zip(m_zip), m_buffer.data(), static_cast<unsigned>(m_buffer.size()));
        if (got < 0)
            return kPackageInflateFailed;
        if (got == 0)
            break;
        copied += static_cast<std::uint64_t>(got);
        // Stops as soon as the entry inflates past its declared size, so a header that understates
        // the size cannot write more than that size.
        if (copied > expectedBytes)
            return kPackageInflateFailed;
        if (!file.Write(std::string_view(m_buffer.data(), static_cast<std::size_t>(got))))
            return kPackageWriteFailed;
    }
    // Falling short of the declared size fails as well.
    return copied == expectedBytes ? kPackageOk : kPackageInflateFailed;
}

// Read-only entries lose their write bits; execute bits come only from a Unix host's mode.
unsigned PackageHandle::FileMode() const
{
    // Example: from a Unix host, mode 0555 lacks owner write and so is read-only, giving 0444 |
    // 0111 = 0555; mode 0644 gives 0644.
    unsigned mode = (m_cachedItem.attributes & kFileAttributeReadOnly) != 0 ? kReadOnlyFileMode : kFileMode;
    if ((m_cachedFacts.unixMode & kUnixOwnerExecute) != 0)
        mode |= kExecuteBits;
    return mode;
}

PackageResult PackageHandle::Close()
{
    if (m_zip == nullptr)
        return kPackageNotReading;
    CloseEntry();
    const int closed = unzClose(Zip(m_zip));
    m_zip = nullptr;
    // All walk and cache state is reset, so the same handle can open another archive.
    m_entryCount = 0;
    m_position = -1;
    m_corruptFrom = -1;
    m_cachedIndex = -1;
    m_extractedBytes = 0;
    // The reader is dropped even when unzClose reports an error.
    return closed == UNZ_OK ? kPackageOk : kPackageReadFailed;
}

std::unique_ptr<PackageHandle> OpenPackage(const std::string& archivePath)
{
    auto handle = std::make_unique<PackageHandle>();
    // The open's result is recorded even on success; a failed open frees the handle and returns
    // null.
    if (Remember(handle->Open(archivePath)) != kPackageOk)
        return nullptr;
    return handle;
}

PackageResult SetPackageBaseFolder(PackageHandle* handle, const std::string& folder)
{
    if (handle == nullptr)
        return Remember(kPackageBadArguments);
    // The kind is checked here because SetBaseFolder itself also accepts a folder on a closed
    // handle.
    if (handle->Kind() != PackageHandle::kReadingKind)
        return Remember(kPackageNotReading);
    return Remember(handle->SetBaseFolder(folder));
}

PackageResult GetPackageItem(PackageHandle* handle, int index, PackageItem& item)
{
    if (handle == nullptr)
        return Remember(kPackageBadArguments);
    return Remember(handle->GetItem(index, item));
}

PackageResult ExtractPackageItem(PackageHandle* handle, int index, const std::string& targetName)
{
    if (handle == nullptr)
        return Remember(kPackageBadArguments);
    return Remember(handle->ExtractItem(index, targetName));
}

PackageResult ClosePackage(std::unique_ptr<PackageHandle>& handle)
{
    if (handle == nullptr)
        return Remember(kPackageBadArguments);
    if (handle->Kind() != PackageHandle::kReadingKind)
        return Remember(kPackageNotReading);
    const PackageResult result = handle->Close();
    // The caller's pointer is emptied whatever Close reported.
    handle.reset();
    return Remember(result);
}

}  // namespace velmoor
