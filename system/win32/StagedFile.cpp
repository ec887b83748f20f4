/*
 * Writes a file under a temporary name, then gives it the caller's times and permissions and moves
 * it into place. CreateStagedFile opens the file and hands it to CStagedFile; the caller writes
 * with Write, closes it with Finish and renames it with Place, in that order.
 */
#include "system/StagedFile.h"

#include "system/win32/CScopedFile.h"
#include "system/win32/WideText.h"

#include <windows.h>

namespace velmoor {

namespace {

// Windows' file times count 100-nanosecond steps from 1601; the system clock counts from 1970.
constexpr long long kTicksPerSecond = 10000000;
constexpr long long kSecondsFrom1601To1970 = 11644473600LL;
constexpr unsigned kOwnerWrite = 0200;
constexpr int kBitsPerDword = 32;

// Shifts the count from 1970 to 1601 in 100-nanosecond ticks: the system clock's epoch becomes
// 11644473600 × 10000000 = 116444736000000000. A time before 1601 comes out negative and is
// clamped to 0.
FILETIME WindowsTime(std::chrono::system_clock::time_point when)
{
    using Ticks = std::chrono::duration<long long, std::ratio<1, kTicksPerSecond>>;
    const long long ticks = std::chrono::duration_cast<Ticks>(when.time_since_epoch()).count()
        + kSecondsFrom1601To1970 * kTicksPerSecond;
    const auto value = static_cast<unsigned long long>(ticks < 0 ? 0 : ticks);
    FILETIME time{};
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> kBitsPerDword);
    return time;
}

class CStagedFile : public IStagedFile {
public:
    explicit CStagedFile(CScopedFile file) : m_file(std::move(file)) {}

    bool Write(std::string_view bytes) override { return m_file.Write(bytes); }

    // The times go through the open handle, so they are set before Close; the creation time
    // (nullptr) is left as it was.
    bool Finish(const stFileTimes& times, unsigned permissions) override
    {
        const FILETIME access = WindowsTime(times.access);
        const FILETIME write = WindowsTime(times.write);
        if (!::SetFileTime(m_file.Handle(), nullptr, &access, &write) || !m_file.Flush() || !m_file.Close())
            return false;
        // Without an owner write bit the file is read-only, the one permission Windows keeps.
        return (permissions & kOwnerWrite) != 0
            || ::SetFileAttributesW(m_file.Path().c_str(), FILE_ATTRIBUTE_READONLY) != 0;
    }

    bool Place(const std::string& path) override
    {
        if (!::MoveFileExW(m_file.Path().c_str(), WidePath(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        // Only a successful move releases the file from m_file; after a failed one, m_file still
        // holds it.
        m_file.Release();
        return true;
    }

private:
    CScopedFile m_file;
};

}  // namespace

std::unique_ptr<IStagedFile> CreateStagedFile(const std::string& folder)
{
    // Named after a fixed stem in the folder; CScopedFile makes it unique.
    CScopedFile file = CScopedFile::CreateBeside(WidePath(folder) + L".staged");
    if (!file.Valid())
        return nullptr;
    return std::make_unique<CStagedFile>(std::move(file));
}

}  // namespace velmoor
