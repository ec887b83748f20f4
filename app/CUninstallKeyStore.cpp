#include "app/CUninstallKeyStore.h"

#include "app/CIniFile.h"
#include "support/FileUtils.h"

#include <glib.h>

namespace velmoor {

bool CUninstallKeyStore::CreateKey() const
{
    const auto slash = m_path.rfind('/');
    if (m_path.empty() || slash == std::string::npos || slash == 0)
        return false;
    const std::string folder = m_path.substr(0, slash);
    return PathExists(folder) || g_mkdir_with_parents(folder.c_str(), 0700) == 0;
}

bool CUninstallKeyStore::SetValue(const std::string& key, const std::string& name,
                                  const std::string& data) const
{
    return !m_path.empty() && CIniFile::WriteString(m_path, key, name, data);
}

bool CUninstallKeyStore::RemoveKey(const std::string& key) const
{
    // The same reader of sections as the values were written with, so exactly this key goes.
    return CIniFile::RemoveSection(m_path, key);
}

}  // namespace velmoor
