#include "app/CUninstallKeyStore.h"

#include "app/CIniFile.h"
#include "support/FileUtils.h"
#include "system/Folders.h"
#include "system/UninstallKeys.h"

namespace velmoor {

namespace {

// The key store holds the uninstall entries of this user alone.
constexpr unsigned kPrivateFolder = 0700;

}  // namespace

bool CUninstallKeyStore::CreateKey() const
{
    if (HasUninstallKeys())
        return true;
    const auto slash = m_path.rfind('/');
    if (m_path.empty() || slash == std::string::npos || slash == 0)
        return false;
    const std::string folder = m_path.substr(0, slash);
    return CreateFolderTree(folder, kPrivateFolder);
}

bool CUninstallKeyStore::SetValue(const std::string& key, const std::string& name,
                                  const std::string& data) const
{
    if (HasUninstallKeys())
        return SetUninstallValue(key, name, data);
    return !m_path.empty() && CIniFile::WriteString(m_path, key, name, data);
}

bool CUninstallKeyStore::RemoveKey(const std::string& key) const
{
    if (HasUninstallKeys())
        return RemoveUninstallKey(key);
    // The same reader of sections as the values were written with, so exactly this key goes.
    return CIniFile::RemoveSection(m_path, key);
}

}  // namespace velmoor
