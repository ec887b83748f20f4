#include "system/ShellLinks.h"

#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

namespace velmoor {

namespace {

constexpr DWORD kLongestPath = 32768;

// A new shell link object with its file interface; false when the shell cannot make one.
bool CreateLink(CComRef<IShellLinkW>& link, CComRef<IPersistFile>& file)
{
    return SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Receive()))
        && SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.Receive()));
}

}  // namespace

bool HasShellLinks()
{
    return true;
}

bool SaveShellLink(const std::string& path, const std::string& target)
{
    if (path.empty() || target.empty())
        return false;
    const CComApartment com;
    CComRef<IShellLinkW> link;
    CComRef<IPersistFile> file;
    if (!com.Usable() || !CreateLink(link, file))
        return false;
    // A plain link: the program alone, without arguments, working folder or icon of its own.
    return SUCCEEDED(link->SetPath(WidePath(target).c_str())) && SUCCEEDED(file->Save(WidePath(path).c_str(), TRUE));
}

std::string ShellLinkTarget(const std::string& path)
{
    if (path.empty())
        return {};
    const CComApartment com;
    CComRef<IShellLinkW> link;
    CComRef<IPersistFile> file;
    if (!com.Usable() || !CreateLink(link, file) || FAILED(file->Load(WidePath(path).c_str(), STGM_READ)))
        return {};
    // The item list names the target in full; the path beside it may be kept in the ANSI code page.
    std::vector<wchar_t> target(kLongestPath, L'\0');
    CTaskMemory<PIDLIST_ABSOLUTE> items;
    if (SUCCEEDED(link->GetIDList(items.Receive())) && items.Get() != nullptr
        && ::SHGetPathFromIDListEx(items.Get(), target.data(), static_cast<DWORD>(target.size()), GPFIDL_DEFAULT))
        return Utf8Text(target.data());
    if (link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH) != S_OK)
        return {};
    return Utf8Text(target.data());
}

}  // namespace velmoor
