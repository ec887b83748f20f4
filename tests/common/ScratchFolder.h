#pragma once
#include <filesystem>
#include <string>

namespace velmoor::test {

// A fresh folder below the temporary folder, only its owner's, removed with everything in it at
// the end. Path() is empty when the folder could not be made.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "velmoor-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace velmoor::test
