/*
 * Creates and removes the per-test scratch folder and writes or inspects files in it, converting
 * each UTF-8 path to the wide Windows calls.
 */
#include "WinScratch.h"

#include "system/FolderRemoval.h"
#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

#include <windows.h>

#include <vector>

namespace velmoor::test {

WinScratch::WinScratch(const std::string& name)
{
    std::vector<wchar_t> temp(MAX_PATH + 1);
    // GetTempPathW returns the folder with a trailing backslash, so the name is appended directly.
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    std::wstring folder(temp.data(), length);
    // The process id and tick count keep folders of the same name apart across runs.
    folder += WideText(name) + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-"
        + std::to_wstring(::GetTickCount64());
    // On failure m_path stays empty, which the fixtures assert on and the destructor skips.
    if (::CreateDirectoryW(folder.c_str(), nullptr))
        m_path = Utf8Text(folder);
}

WinScratch::~WinScratch()
{
    if (m_path.empty())
        return;
    // The contents have to go first, since RemoveDirectoryW only removes an empty folder.
    RemoveFolderContents(m_path, nullptr);
    ::RemoveDirectoryW(WidePath(m_path).c_str());
}

bool PutFile(const std::string& path, const std::string& bytes)
{
    // CREATE_ALWAYS truncates an existing file, and share mode 0 keeps others out while it is
    // written.
    CWinHandle file(::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    DWORD written = 0;
    // The close result is part of the answer, so a failure while closing also gives false.
    return file.Valid() && ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        && written == bytes.size() && file.Close();
}

unsigned long AttributesOf(const std::string& path)
{
    return ::GetFileAttributesW(WidePath(path).c_str());
}

}  // namespace velmoor::test
