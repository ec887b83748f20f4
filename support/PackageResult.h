#pragma once
#include <cstdint>

namespace velmoor {

// Result codes of the package reading layer; 0 is success. The values are fixed: callers keep
// them in a job record and compare them.
using PackageResult = std::uint32_t;

constexpr PackageResult kPackageOk = 0;
constexpr PackageResult kPackageOpenFailed = 0x200;       // the archive or a target file could not be opened or created
constexpr PackageResult kPackageWriteFailed = 0x400;      // writing a target file failed (or would pass the size bound)
constexpr PackageResult kPackageCorrupt = 0x700;          // an entry's header could not be read
constexpr PackageResult kPackageReadFailed = 0x800;       // reading the archive failed
constexpr PackageResult kPackageNeedsPassword = 0x1000;   // the entry is encrypted
constexpr PackageResult kPackageBadArguments = 0x10000;   // no handle, an index out of range, a refused target name
constexpr PackageResult kPackageNotReading = 0x80000;     // the handle is not an archive opened for reading
constexpr PackageResult kPackageInUse = 0x1000000;        // the reader is already open
constexpr PackageResult kPackageInflateFailed = 0x5000000; // decompression failed, ended early or ran past the entry's size

// The result of the most recent operation of the reading layer, whichever handle it was on.
PackageResult GetLastPackageResult();

}  // namespace velmoor
