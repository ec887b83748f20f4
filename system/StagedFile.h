#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace velmoor {

// A new file written under a temporary name in the folder of its final one and put in place
// only once complete, so that a failure leaves nothing half-written under the final name.

// The times a placed file keeps.
struct stFileTimes {
    std::chrono::system_clock::time_point access;
    std::chrono::system_clock::time_point write;
};

class IStagedFile {
public:
    // Removes the temporary file unless it was placed.
    virtual ~IStagedFile() = default;
    // Appends all of `bytes`; false when the system cannot take them.
    virtual bool Write(std::string_view bytes) = 0;
    // Gives the file `permissions` (POSIX mode bits; where there are none, a missing owner write
    // bit makes it read-only) and `times`, and waits until its contents are on the disk; nothing
    // can be written after. False when any step fails.
    virtual bool Finish(const stFileTimes& times, unsigned permissions) = 0;
    // Renames the finished file to `path`, replacing a file there; false when it cannot.
    virtual bool Place(const std::string& path) = 0;
};

// A staged file in `folder` (which ends with a separator), empty; null when it cannot be created.
std::unique_ptr<IStagedFile> CreateStagedFile(const std::string& folder);

}  // namespace velmoor
