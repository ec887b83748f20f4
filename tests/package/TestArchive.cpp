/*
 * Writes zip archives for the tests through minizip, taking each header field from a TestEntry,
 * and spoils finished archives in place by editing their bytes. WriteTestArchive hands each entry
 * to AddEntry. AddEntry lets minizip deflate the content or, when a declared size is set, writes
 * data deflated here so the headers can claim another size. The corrupting helpers read the whole
 * file, edit it and rewrite it through WriteBytes.
 */
#include "TestArchive.h"

#include <fstream>
#include <iterator>

#include <zip.h>
#include <zlib.h>

#include "common/FileText.h"

namespace velmoor::test {

namespace {

constexpr int kVersion = 20;  // zip 2.0: deflate
// The fixed part of a zip local file header; the name and the extra field follow it.
constexpr std::size_t kLocalHeaderSize = 30;

// Raw deflate of `content` (no zlib header), as a zip entry stores it.
std::string Deflate(const std::string& content)
{
    z_stream stream{};
    // Negative window bits give a raw stream without the zlib header and trailer. The output is
    // sized by deflateBound so a single Z_FINISH call can end the stream; any other outcome
    // returns an empty string.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

bool AddEntry(zipFile zip, const TestEntry& entry)
{
    zip_fileinfo info{};
    info.tmz_date.tm_year = static_cast<uInt>(entry.date[0]);
    // struct tm months count from 0, so March (3) is stored as 2; the year is passed as it stands.
    info.tmz_date.tm_mon = static_cast<uInt>(entry.date[1] - 1);
    info.tmz_date.tm_mday = static_cast<uInt>(entry.date[2]);
    info.tmz_date.tm_hour = static_cast<uInt>(entry.date[3]);
    info.tmz_date.tm_min = static_cast<uInt>(entry.date[4]);
    info.tmz_date.tm_sec = static_cast<uInt>(entry.date[5]);
    info.external_fa = entry.externalAttributes;
    const bool raw = entry.declaredSize.has_value();
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()), static_cast<uInt>(entry.content.size()));
    const void* extra = entry.extra.empty() ? nullptr : entry.extra.data();
    const auto extraSize = static_cast<uInt>(entry.extra.size());
    // With raw set, minizip stores the written bytes as they are. The content's CRC also serves
    // the encryption header. The host goes in the high byte of the version made by, so host 3
    // gives 0x0314, and zip64 stays off.
    if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, extra, extraSize, extra, extraSize, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, raw ? 1 : 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                entry.password.empty() ? nullptr : entry.password.c_str(), crc,
                                (entry.host << 8) | kVersion, 0, 0) != ZIP_OK)
        return false;
    const std::string data = raw ? Deflate(entry.content) : entry.content;
    if (!data.empty() && zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK)
        return false;
    if (raw)
        return zipCloseFileInZipRaw64(zip, *entry.declaredSize, crc) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK;
}

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

bool WriteTestArchive(const std::filesystem::path& path, const std::vector<TestEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool written = true;
    for (const TestEntry& entry : entries)
        written = written && AddEntry(zip, entry);
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

std::vector<unsigned char> ExtendedTimestamp(unsigned char flags, std::vector<std::int32_t> times)
{
    // The block is a two-byte tag, a two-byte little-endian size, the flags byte, then four
    // little-endian bytes per time. One time gives size 5 and nine bytes in all.
    const std::size_t size = 1 + 4 * times.size();
    std::vector<unsigned char> block = {0x55, 0x54, static_cast<unsigned char>(size), 0, flags};
    for (std::int32_t time : times) {
        const auto bits = static_cast<std::uint32_t>(time);
        for (int shift = 0; shift < 32; shift += 8)
            block.push_back(static_cast<unsigned char>(bits >> shift));
    }
    return block;
}

bool CorruptCentralHeader(const std::filesystem::path& archive, int entry)
{
    std::string bytes = ReadFileText(archive);
    const std::string signature("PK\x01\x02", 4);
    std::size_t at = bytes.find(signature);
    // Each search starts one byte past the last match, so entry 2 is the third signature found;
    // the result is false when the archive has fewer.
    for (int i = 0; i < entry && at != std::string::npos; ++i)
        at = bytes.find(signature, at + 1);
    if (at == std::string::npos)
        return false;
    bytes.replace(at, signature.size(), "XXXX");
    return WriteBytes(archive, bytes);
}

bool CorruptFirstEntryData(const std::filesystem::path& archive, std::size_t nameBytes)
{
    std::string bytes = ReadFileText(archive);
    // The first entry is taken to start at offset 0 with no extra field. With a 5-byte name the
    // data starts at 35 and bytes 43 to 46 are flipped, which needs a file longer than 47 bytes.
    const std::size_t dataStart = kLocalHeaderSize + nameBytes;
    const std::size_t middle = dataStart + 8;
    if (bytes.size() <= middle + 4)
        return false;
    for (std::size_t i = middle; i < middle + 4; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return WriteBytes(archive, bytes);
}

}  // namespace velmoor::test
