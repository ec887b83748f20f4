#include "system/AutoStart.h"

#include "system/FileContents.h"
#include "system/Folders.h"
#include "system/UserFolders.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

#include <glib.h>

namespace velmoor {

namespace {

constexpr const char* kAutoStartFolderName = "autostart";
constexpr const char* kEntryExtension = ".desktop";
constexpr const char* kEntryGroup = "Desktop Entry";
// A folder the user makes: the umask decides who else may read it.
constexpr unsigned kUserFolderPermissions = 0777;

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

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

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

AutoStartForm SystemAutoStartForm()
{
    return AutoStartForm::DesktopEntry;
}

std::string AutoStartEntryLocation(const std::string& name)
{
    const std::string config = GetConfigFolder();
    if (config.empty() || name.empty())
        return {};
    return config + "/" + kAutoStartFolderName + "/" + name + kEntryExtension;
}

bool IsAutoStartEntryEnabled(const std::string& location)
{
    if (location.empty())
        return false;
    const std::unique_ptr<GKeyFile, KeyFileFree> file(g_key_file_new());
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file.get(), location.c_str(), G_KEY_FILE_NONE, &error)) {
        g_error_free(error);
        return false;
    }
    // The desktops' startup settings switch an entry off with one of these two keys.
    return !EntryFlag(file.get(), "Hidden", false) && EntryFlag(file.get(), "X-GNOME-Autostart-enabled", true);
}

bool WriteAutoStartEntry(const std::string& location, std::string_view content)
{
    const std::string folder = FolderOf(location);
    return !folder.empty() && CreateFolderTree(folder, kUserFolderPermissions)
        && WriteFileAtomically(location, content);
}

bool RemoveAutoStartEntry(const std::string& location)
{
    if (location.empty())
        return false;
    // A folder on the way that is missing, or is a file, holds no entry either.
    return ::unlink(location.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

}  // namespace velmoor
