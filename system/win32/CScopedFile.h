#pragma once
#include <string>
#include <string_view>

#include "system/win32/WinHandles.h"

namespace velmoor {

// A new temporary file beside the file it will replace, open for writing; it is removed with its
// holder unless Release() says it was put in place.
class CScopedFile {
public:
    // A file named after `target` with a suffix unique to this process and call; invalid when
    // it cannot be created.
    static CScopedFile CreateBeside(const std::wstring& target);
    CScopedFile(CScopedFile&& other) noexcept;
    CScopedFile& operator=(CScopedFile&&) = delete;
    CScopedFile(const CScopedFile&) = delete;
    CScopedFile& operator=(const CScopedFile&) = delete;
    ~CScopedFile();

    bool Valid() const { return m_file.Valid(); }
    const std::wstring& Path() const { return m_path; }
    HANDLE Handle() const { return m_file.Get(); }
    bool Write(std::string_view bytes);
    // Waits until the written bytes are on the disk.
    bool Flush();
    bool Close();
    // The file has been put in place: it stays.
    void Release() { m_path.clear(); }

private:
    CScopedFile(CWinHandle file, std::wstring path) : m_file(std::move(file)), m_path(std::move(path)) {}

    CWinHandle m_file;
    std::wstring m_path;
};

}  // namespace velmoor
