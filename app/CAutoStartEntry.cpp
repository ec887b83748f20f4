#include "app/CAutoStartEntry.h"

#include <filesystem>

#include <glib.h>

#include "app/CDesktopLink.h"
#include "app/CInstallLayout.h"
#include "app/InstallNames.h"
#include "system/FileContents.h"
#include "system/UserFolders.h"

namespace velmoor {

namespace {

constexpr const char* kAutoStartFolderName = "autostart";
constexpr const char* kAutoStartEntryName = "Velmoor.desktop";
constexpr const char* kHiddenStartArgument = "-hh";
constexpr const char* kEntryGroup = "Desktop Entry";

// A boolean key of the entry; `fallback` when it is absent or not a boolean.
bool EntryFlag(GKeyFile* file, const char* key, bool fallback)
{
    GError* error = nullptr;
    const gboolean value = g_key_file_get_boolean(file, kEntryGroup, key, &error);
    if (error != nullptr) {
        g_error_free(error);
        return fallback;
    }
    return value != FALSE;
}

}  // namespace

CAutoStartEntry CAutoStartEntry::FromEnvironment()
{
    const std::string config = GetConfigFolder();
    const std::string install = CInstallLayout::FromEnvironment().InstallFolder();
    const std::string path = config.empty() ? std::string() : config + "/" + kAutoStartFolderName + "/" + kAutoStartEntryName;
    return CAutoStartEntry(path, install.empty() ? std::string() : install + kInstalledProgramName);
}

CAutoStartEntry::CAutoStartEntry(std::string path, std::string program)
    : m_path(std::move(path)), m_program(std::move(program))
{
}

std::optional<std::string> CAutoStartEntry::Text() const
{
    const auto exec = CDesktopLink::EscapeValue(CDesktopLink::ExecArgument(m_program) + " " + kHiddenStartArgument);
    const auto tryExec = CDesktopLink::EscapeValue(m_program);
    if (!exec || !tryExec)
        return std::nullopt;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n";
    text += std::string("Name=") + kProductTitle + "\n";
    text += "Exec=" + *exec + "\n";
    // An uninstalled program leaves an entry that desktops skip instead of failing at login.
    text += "TryExec=" + *tryExec + "\n";
    text += std::string("Icon=") + kIconName + "\n";
    text += "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool CAutoStartEntry::IsEnabled() const
{
    if (m_path.empty())
        return false;
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    bool enabled = false;
    if (g_key_file_load_from_file(file, m_path.c_str(), G_KEY_FILE_NONE, &error)) {
        // The desktops' startup settings switch an entry off with one of these two keys.
        enabled = !EntryFlag(file, "Hidden", false) && EntryFlag(file, "X-GNOME-Autostart-enabled", true);
    } else {
        g_error_free(error);
    }
    g_key_file_free(file);
    return enabled;
}

bool CAutoStartEntry::Apply(bool enabled) const
{
    if (m_path.empty())
        return false;
    if (!enabled) {
        std::error_code ignored;
        return std::filesystem::remove(m_path, ignored) || !std::filesystem::exists(m_path, ignored);
    }
    const auto text = Text();
    if (m_program.empty() || !text)
        return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), error);
    return !error && WriteFileAtomically(m_path, *text);
}

}  // namespace velmoor
