#include "common/ScratchFolder.h"

#include <random>
#include <system_error>

namespace velmoor::test {

namespace {

// Names tried before giving up: each collides only with a folder another test made just now.
constexpr int kAttempts = 100;

// The UTF-8 prefix as a path (a plain std::string would be read in Windows' legacy code page).
std::filesystem::path Utf8Path(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::filesystem::path candidate = base / Utf8Path(prefix + "-" + std::to_string(random() % 1000000000));
        // Making the folder fails when it exists already: the folder is ours alone.
        if (std::filesystem::create_directory(candidate, error)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
            m_path = candidate;
            return;
        }
        if (error)
            return;
    }
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

}  // namespace velmoor::test
