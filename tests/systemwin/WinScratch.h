#pragma once
#include <string>

namespace velmoor::test {

// A folder of the test's own below the user's temporary folder, removed with everything in it
// when the holder goes. Its path is UTF-8, with "\" separators and no trailing one.
class WinScratch {
public:
    explicit WinScratch(const std::string& name);
    WinScratch(const WinScratch&) = delete;
    WinScratch& operator=(const WinScratch&) = delete;
    ~WinScratch();

    const std::string& Path() const { return m_path; }
    // `relative` below the folder.
    std::string operator/(const std::string& relative) const { return m_path + "\\" + relative; }

private:
    std::string m_path;
};

// Writes `bytes` to a new file at `path` (UTF-8); false when it cannot.
bool PutFile(const std::string& path, const std::string& bytes);

// The attributes Windows keeps for `path` (INVALID_FILE_ATTRIBUTES when nothing is there).
unsigned long AttributesOf(const std::string& path);

}  // namespace velmoor::test
