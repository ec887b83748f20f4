/*
 * Makes a temporary file beside a target, named "<target>.tmp-<pid>-<n>", writes to it, and
 * removes it with its holder unless released. CreateBeside moves to the next counter value while a
 * name is taken; the destructor closes the handle first, then clears the attributes so that a
 * read-only file can still be deleted.
 */
#include "system/win32/CScopedFile.h"

#include <atomic>
#include <utility>

namespace velmoor {

namespace {

// Tries at names that happen to be taken before giving up.
constexpr int kNameAttempts = 100;

}  // namespace

CScopedFile CScopedFile::CreateBeside(const std::wstring& target)
{
    // Shared by all threads; the process id in the prefix keeps other processes' names apart.
    static std::atomic<unsigned> counter{0};
    const std::wstring prefix = target + L".tmp-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::wstring path = prefix + std::to_wstring(counter++);
        // CREATE_NEW fails on a taken name instead of opening it; share mode 0 keeps others out
        // while it is held.
        CWinHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.Valid())
            return CScopedFile(std::move(file), std::move(path));
        // Only a taken name is worth another try; any other error ends the attempts.
        if (::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    // Invalid, with an empty path, so its destructor deletes nothing.
    return CScopedFile(CWinHandle(), std::wstring());
}

CScopedFile::CScopedFile(CScopedFile&& other) noexcept
    : m_file(std::move(other.m_file)), m_path(std::exchange(other.m_path, std::wstring()))
{
}

CScopedFile::~CScopedFile()
{
    m_file.Reset();
    if (!m_path.empty()) {
        ::SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(m_path.c_str());
    }
}

bool CScopedFile::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count: large contents go in pieces.
        const DWORD piece = bytes.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!::WriteFile(m_file.Get(), bytes.data(), piece, &written, nullptr) || written == 0)
            return false;
        // A partial write moves past the bytes written and the loop writes the rest.
        bytes.remove_prefix(written);
    }
    return true;
}

bool CScopedFile::Flush()
{
    return ::FlushFileBuffers(m_file.Get()) != 0;
}

bool CScopedFile::Close()
{
    return m_file.Close();
}

}  // namespace velmoor
