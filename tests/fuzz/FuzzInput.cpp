/*
 * Gives fuzz targets one temporary folder per process, made on first use and removed with its
 * contents at exit. Also provides a helper that overwrites a file with raw bytes.
 */
#include "FuzzInput.h"

#include <fstream>
#include <unistd.h>

namespace velmoor::fuzz {
namespace {

struct ScratchRoot {
    ScratchRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmoor-fuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so the buffer then holds the new folder's name;
        // failure ends the run.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~ScratchRoot()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

std::filesystem::path ScratchFolder()
{
    // The function-local static is built on the first call and destroyed at process exit, which
    // removes the folder.
    static ScratchRoot root;
    return root.path;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace velmoor::fuzz
