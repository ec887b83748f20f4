/*
 * Removes an installation item by item, checking each against the one place its type may name. The
 * install folder must resolve to ".../gamenest/vuvedaredod", and paths are compared only after
 * ResolvePath. Files must lie directly in that folder or be the product's own links. Folders and
 * keys are found from plain names joined to the layout's paths, never taken as paths from the
 * list.
 */
#include "app/unists/CUninstaller.h"

#include "app/CUninstallKeyStore.h"
#include "app/InstallNames.h"
#include "support/FileUtils.h"
#include "support/FolderContents.h"
#include "system/FileEntries.h"
#include "system/PathSteps.h"

namespace velmoor {

namespace {

bool SameFolder(const std::string& a, const std::string& b)
{
    const std::string ra = ResolvePath(a);
    // An empty resolution never matches, not even another empty one.
    return !ra.empty() && ra == ResolvePath(b);
}

// One path component that names something inside a folder.
bool IsPlainName(const std::string& name)
{
    // Rejecting both separators keeps a name like "../x" or "a\\b" from leaving its folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos;
}

std::string ParentOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    // "/home/u/x" gives "/home/u"; a path directly under the root gives "", which no folder
    // matches.
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

bool RemoveFolderTree(const std::string& folder)
{
    // The contents go first because only an empty folder can be removed; the result tells whether
    // the folder itself went.
    DeleteFolderContents(folder, true);
    return RemoveEmptyFolder(folder);
}

}  // namespace

CUninstaller::CUninstaller(std::string installFolder, CInstallLayout layout)
    : m_installFolder(ResolvePath(installFolder)), m_layout(std::move(layout))
{
}

bool CUninstaller::IsInstallFolder() const
{
    // For example "/home/u/gamenest/vuvedaredod" passes; a folder elsewhere fails, and then
    // RemoveAll and Remove remove nothing.
    return !m_installFolder.empty() && BaseName(m_installFolder) == kInstallFolderName
        && BaseName(ParentOf(m_installFolder)) == kVendorFolderName;
}

std::string CUninstaller::ListPath() const
{
    return m_installFolder + "/" + kUninstallListFolderName + "/" + kUninstallListName;
}

void CUninstaller::RemoveAll(const CUninstallList& list) const
{
    if (!IsInstallFolder())
        return;
    for (const __UNISTINFO& item : list.Items())
        Remove(item);
    // The icon is not a list item, so it is removed after the items.
    RemoveFileOrLink(m_layout.IconPath());
}

bool CUninstaller::Remove(const __UNISTINFO& item) const
{
    if (!IsInstallFolder())
        return false;
    switch (item.type) {
    case kItemFile: return RemoveFile(item.text);
    case kItemListFolder: return RemoveListFolder(item.text);
    case kItemMenuFolder: return RemoveMenuFolders(item.text);
    case kItemUninstallKey: return RemoveKey(item.text);
    case kItemInstallFolder: return RemoveInstallFolder(item.text);
    default: return false;  // the game code and the user id name nothing on disk
    }
}

bool CUninstaller::IsOwnLink(const std::string& folder, const std::string& name) const
{
    const std::string programLink = LinkFileName(kProgramLinkTitle);
    // The uninstall link is accepted only in the menu links folder; the program link also on the
    // desktop.
    if (name != programLink && name != LinkFileName(kUninstallLinkTitle))
        return false;
    return SameFolder(folder, m_layout.MenuLinksFolder(kProductTitle))
        || (name == programLink && SameFolder(folder, m_layout.DesktopFolder()));
}

bool CUninstaller::RemoveFile(const std::string& path) const
{
    const std::string name = BaseName(path);
    const std::string folder = ParentOf(path);
    // Only an absolute path whose last component is a plain name is accepted.
    if (path.empty() || path[0] != '/' || !IsPlainName(name))
        return false;
    if (!SameFolder(folder, m_installFolder) && !IsOwnLink(folder, name))
        return false;
    return RemoveFileOrLink(path);
}

bool CUninstaller::RemoveListFolder(const std::string& path) const
{
    const std::string own = m_installFolder + "/" + kUninstallListFolderName;
    if (!SameFolder(path, own))
        return false;
    // Only a folder is removed; a file named "unist" stays.
    return KindOfPath(own, LinkHandling::Report) == PathKind::Folder && RemoveFolderTree(own);
}

bool CUninstaller::RemoveMenuFolders(const std::string& name) const
{
    if (!IsPlainName(name) || m_layout.StartMenuFolder().empty())
        return false;
    // Only empty folders go: links of other programs that share them stay, and so do their folders.
    const bool removed = RemoveEmptyFolder(m_layout.MenuLinksFolder(name));
    // Innermost first, so a parent can be empty once its child has gone; these results are
    // ignored.
    RemoveEmptyFolder(m_layout.MenuFolder(name));
    RemoveEmptyFolder(m_layout.MenuProgramsFolder());
    return removed;
}

bool CUninstaller::RemoveKey(const std::string& name) const
{
    if (!IsPlainName(name))
        return false;
    const CUninstallKeyStore store(m_layout.KeyStorePath());
    const bool removed = store.RemoveKey(std::string(kUninstallKeyPrefix) + name);
    const std::string folder = ParentOf(m_layout.KeyStorePath());
    // The key store's folder goes only when nothing else is left in it.
    RemoveEmptyFolder(folder);
    return removed;
}

bool CUninstaller::RemoveInstallFolder(const std::string& name) const
{
    // The item must name the install folder itself.
    if (!IsPlainName(name) || name != BaseName(m_installFolder))
        return false;
    const bool removed = RemoveFolderTree(m_installFolder);
    RemoveEmptyFolder(ParentOf(m_installFolder));
    return removed;
}

}  // namespace velmoor
