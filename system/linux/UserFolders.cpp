/*
 * Finds the user's folders by the XDG rules: data and config from XDG_DATA_HOME and
 * XDG_CONFIG_HOME, else under $HOME, and the desktop from the last XDG_DESKTOP_DIR line of
 * user-dirs.dirs in the config folder, else $HOME/Desktop. Only absolute environment values count;
 * a relative or unset one falls back, and a folder that needs HOME comes out "" when HOME is not
 * absolute. The start menu and the program's data folder lie under the data folder.
 */
#include "system/UserFolders.h"

#include "system/FileSystem.h"
#include "system/Folders.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace velmoor {

namespace {

std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    // A relative value such as "~/data" is refused like an unset one.
    if (value == nullptr || value[0] != '/')
        return {};
    return value;
}

constexpr unsigned kPrivateFolder = 0700;

// A shell line without the blanks around it.
std::string_view TrimBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string WithoutTrailingSlashes(std::string path)
{
    // A lone "/" is kept; "/home/a//" becomes "/home/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder()
{
    return WithoutTrailingSlashes(AbsoluteEnv("HOME"));
}

// $<variable>, or $HOME/<fallback> when the variable is not usable.
std::string XdgFolder(const char* variable, const char* fallback)
{
    const std::string fromEnv = AbsoluteEnv(variable);
    if (!fromEnv.empty())
        return WithoutTrailingSlashes(fromEnv);
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    // `home` is already trimmed, so no doubled slash arises here.
    return home + "/" + fallback;
}

// The path of one user-dirs.dirs line `XDG_DESKTOP_DIR="..."`, or "" when the line is not that
// assignment or its value is neither "$HOME..." nor absolute.
std::string DesktopFromLine(std::string_view line, const std::string& home)
{
    line = TrimBlanks(line);
    constexpr std::string_view prefix = "XDG_DESKTOP_DIR=\"";
    if (line.substr(0, prefix.size()) != prefix)
        return {};
    line.remove_prefix(prefix.size());
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size() && !closed; ++i) {
        // A backslash takes the next character as it is, so \" stays in the value; the first
        // unescaped quote ends it and anything after is ignored.
        if (line[i] == '\\' && i + 1 < line.size())
            value += line[++i];
        else if (line[i] == '"')
            closed = true;
        else
            value += line[i];
    }
    if (!closed)
        return {};
    constexpr std::string_view homeVariable = "$HOME";
    // "$HOME" must be followed by '/' or nothing: "$HOME/Desk" gives home + "/Desk", "$HOME" alone
    // gives home, "$HOMEx" is refused.
    if (value.compare(0, homeVariable.size(), homeVariable) == 0) {
        const std::string rest = value.substr(homeVariable.size());
        if (!rest.empty() && rest[0] != '/')
            return {};
        return WithoutTrailingSlashes(home + rest);
    }
    if (value.empty() || value[0] != '/')
        return {};
    return WithoutTrailingSlashes(value);
}

}  // namespace

std::string GetAppDataFolder()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string GetConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string GetDesktopFolder()
{
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    std::string desktop = home + "/Desktop";
    // A missing or unreadable file leaves the loop empty and $HOME/Desktop in place.
    std::ifstream dirs(GetConfigFolder() + "/user-dirs.dirs");
    std::string line;
    // The file is a shell fragment: a later assignment overrides an earlier one.
    while (std::getline(dirs, line)) {
        std::string fromLine = DesktopFromLine(line, home);
        if (!fromLine.empty())
            desktop = std::move(fromLine);
    }
    return desktop;
}

std::string GetStartMenuFolder()
{
    const std::string appData = GetAppDataFolder();
    return appData.empty() ? std::string() : appData + "/applications";
}

std::string GetUserDataFolder()
{
    const std::string appData = GetAppDataFolder();
    if (appData.empty())
        return {};
    // The returned path ends in a slash.
    const std::string folder = appData + "/Rovevar/";
    // Only a missing folder is made, with kPrivateFolder; an existing one keeps its permissions.
    if (!PathExists(folder))
        CreateFolderTree(folder, kPrivateFolder);
    return folder;
}

}  // namespace velmoor
