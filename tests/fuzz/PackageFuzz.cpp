// The package reading layer: any archive (the corpus holds valid ones for the fuzzer to mutate)
// opens, lists and extracts without fault, and nothing is ever written outside the target folder.
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "support/PackageHandle.h"

using namespace velmoor;
using namespace velmoor::fuzz;
namespace fs = std::filesystem;

namespace {

// Enough to reach every entry of the small archives a fuzzer makes, few enough to stay fast.
constexpr int kMaxEntriesTried = 64;

void CheckNothingOutside(const fs::path& root, const fs::path& archive, const fs::path& target)
{
    for (const auto& entry : fs::directory_iterator(root)) {
        Check(entry.path() == archive || entry.path() == target, "nothing lands beside the target folder");
    }
    for (const auto& entry : fs::recursive_directory_iterator(target)) {
        Check(!entry.is_symlink(), "no link is made");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path root = ScratchFolder() / "package";
    const fs::path archive = root / "package.zip";
    const fs::path target = root / "target";
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(target);
    WriteBytes(archive, std::string_view(reinterpret_cast<const char*>(data), size));

    std::unique_ptr<PackageHandle> handle = OpenPackage(archive.string());
    if (handle) {
        SetPackageBaseFolder(handle.get(), target.string());
        PackageItem count;
        if (GetPackageItem(handle.get(), -1, count) == kPackageOk) {
            for (int index = 0; index < count.index && index < kMaxEntriesTried; ++index) {
                PackageItem item;
                if (GetPackageItem(handle.get(), index, item) != kPackageOk)
                    continue;
                ExtractPackageItem(handle.get(), index, item.name);
            }
        }
        ClosePackage(handle);
    }
    CheckNothingOutside(root, archive, target);
    return 0;
}
