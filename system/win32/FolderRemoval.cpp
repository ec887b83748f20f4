/*
 * Empties a folder tree but leaves the folder itself. Each level is listed whole, then each entry
 * is removed, and a subfolder is cleared depth-first before RemoveDirectoryW. The keep predicate
 * is asked about every entry's UTF-8 name at every depth. A kept entry stays, and so does each
 * folder above it, since a non-empty folder cannot be removed. Failures below the top are ignored:
 * only a top folder that is missing, not a folder or cannot be listed gives false.
 */
#include "system/FolderRemoval.h"

#include "system/win32/WideText.h"

#include <windows.h>

#include <string>
#include <vector>

namespace velmoor {

namespace {

// Holds the attributes the listing gave, so no second lookup is made before removal.
struct stEntry {
    std::wstring name;
    DWORD attributes = 0;
};

// Owns one search handle; copying is deleted so FindClose runs only once.
class CFindHandle {
public:
    explicit CFindHandle(HANDLE handle) : m_handle(handle) {}
    CFindHandle(const CFindHandle&) = delete;
    CFindHandle& operator=(const CFindHandle&) = delete;
    ~CFindHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::FindClose(m_handle);
    }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// The entries are collected before anything is removed, so removal never disturbs the listing.
bool ListEntries(const std::wstring& folder, std::vector<stEntry>& entries)
{
    WIN32_FIND_DATAW data{};
    const CFindHandle find(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data,
                                              FindExSearchNameMatch, nullptr, 0));
    // A folder that cannot be opened for listing makes ClearFolder return false.
    if (!find.Valid())
        return false;
    // The loop ends on any FindNextFileW failure, the list's end among them, and what was gathered
    // still counts as success.
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({name, data.dwFileAttributes});
    } while (::FindNextFileW(find.Get(), &data));
    return true;
}

// Declared ahead because ClearFolder and RemoveEntry call each other.
bool ClearFolder(const std::wstring& folder, const KeepEntry& keep);

void RemoveEntry(const std::wstring& folder, const stEntry& entry, const KeepEntry& keep)
{
    // keep sees only the entry's name, not its path, so a kept name is kept at every depth.
    if (keep && keep(Utf8Text(entry.name)))
        return;
    const std::wstring path = folder + L"\\" + entry.name;
    // Read-only entries go too: the attribute is only a guard against the user's mistakes.
    if ((entry.attributes & FILE_ATTRIBUTE_READONLY) != 0)
        ::SetFileAttributesW(path.c_str(), entry.attributes & ~FILE_ATTRIBUTE_READONLY);
    const bool folderEntry = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A link or junction is removed as a link: what it leads to is never entered.
    const bool link = (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // A plain folder is cleared first; the RemoveDirectoryW below then fails quietly if a kept
    // entry remains inside.
    if (folderEntry && !link)
        ClearFolder(path, keep);
    if (folderEntry)
        ::RemoveDirectoryW(path.c_str());
    else
        ::DeleteFileW(path.c_str());
}

bool ClearFolder(const std::wstring& folder, const KeepEntry& keep)
{
    std::vector<stEntry> entries;
    if (!ListEntries(folder, entries))
        return false;
    for (const stEntry& entry : entries)
        RemoveEntry(folder, entry, keep);
    return true;
}

}  // namespace

bool RemoveFolderContents(const std::string& folder, const KeepEntry& keep)
{
    std::wstring wide = WidePath(folder);
    // Trailing separators are trimmed so the search pattern is "C:\Data\*" rather than
    // "C:\Data\\*"; a lone "\" stays.
    while (wide.size() > 1 && wide.back() == L'\\')
        wide.pop_back();
    if (wide.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // A missing path or a file is refused before anything is touched.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    return ClearFolder(wide, keep);
}

}  // namespace velmoor
