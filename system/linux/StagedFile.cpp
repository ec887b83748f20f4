/*
 * Writes a file under a hidden temporary name in a given folder and puts it at its destination
 * only when done. CreateStagedFile makes the temporary with mkostemp; the caller then Writes,
 * Finishes (permissions, times, flush to disk, close) and Places it with rename. A holder dropped
 * before Place takes its temporary with it.
 */
#include "system/StagedFile.h"

#include "system/linux/CFileDescriptor.h"
#include "system/linux/CScopedPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace velmoor {

namespace {

// Hidden, and unique to its creation: mkostemp replaces the Xs.
constexpr const char* kTemporaryName = ".staged-XXXXXX";

timespec UnixTime(std::chrono::system_clock::time_point when)
{
    const auto sinceEpoch = when.time_since_epoch();
    // Flooring keeps tv_nsec non-negative before the epoch: -1.5 s gives tv_sec -2 and tv_nsec
    // 500000000.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    timespec result{};
    result.tv_sec = static_cast<time_t>(seconds.count());
    result.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count());
    return result;
}

class CStagedFile : public IStagedFile {
public:
    CStagedFile(int fd, std::string temporaryPath) : m_file(fd), m_temporary(std::move(temporaryPath)) {}

    bool Write(std::string_view bytes) override { return m_file.WriteAll(bytes); }

    bool Finish(const stFileTimes& times, unsigned permissions) override
    {
        const timespec unixTimes[2] = {UnixTime(times.access), UnixTime(times.write)};
        return ::fchmod(m_file.Get(), static_cast<mode_t>(permissions)) == 0
            && ::futimens(m_file.Get(), unixTimes) == 0 && ::fsync(m_file.Get()) == 0 && m_file.Close();
    }

    bool Place(const std::string& path) override
    {
        if (::rename(m_temporary.Path().c_str(), path.c_str()) != 0)
            return false;
        // Released only after the rename worked; on failure the temporary still goes with the
        // holder.
        m_temporary.Release();
        return true;
    }

private:
    CFileDescriptor m_file;
    CScopedPath m_temporary;  // declared last: removed before the descriptor is closed
};

}  // namespace

std::unique_ptr<IStagedFile> CreateStagedFile(const std::string& folder)
{
    // No separator is added: `folder` must end with '/', as "/data/" gives "/data/.staged-XXXXXX".
    // mkostemp rewrites the Xs in place, so `temporary` then holds the real name.
    std::string temporary = folder + kTemporaryName;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::make_unique<CStagedFile>(fd, std::move(temporary));
}

}  // namespace velmoor
