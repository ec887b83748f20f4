#pragma once
#include <memory>

#include "support/PackageHandle.h"
#include "support/PackageItem.h"
#include "support/PackageResult.h"

namespace velmoor {

// One extraction run: the open package, the result of its last step and the entry last read.
struct PackageJob {
    std::unique_ptr<PackageHandle> handle;
    PackageResult result = kPackageOk;
    PackageItem item;
};

}  // namespace velmoor
