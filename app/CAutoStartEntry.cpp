/*
 * Builds and applies the login start entry for the installed program. FromEnvironment pairs the
 * system's entry location with the installed program's path. Text picks a command line or a
 * desktop entry by the system's autostart form. Apply writes that text, or removes the entry,
 * through system/AutoStart.
 */
#include "app/CAutoStartEntry.h"

#include "app/CDesktopLink.h"
#include "app/CInstallLayout.h"
#include "app/InstallNames.h"
#include "support/TextCoding.h"
#include "system/AutoStart.h"

namespace velmoor {

namespace {

constexpr const char* kAutoStartEntryName = "Velmoor";
constexpr const char* kHiddenStartArgument = "-hh";

}  // namespace

CAutoStartEntry CAutoStartEntry::FromEnvironment()
{
    // An empty install folder gives an empty program, and Apply then returns false instead of
    // naming a bare file name.
    const std::string install = CInstallLayout::FromEnvironment().InstallFolder();
    return CAutoStartEntry(AutoStartEntryLocation(kAutoStartEntryName),
                           install.empty() ? std::string() : install + kInstalledProgramName);
}

CAutoStartEntry::CAutoStartEntry(std::string path, std::string program)
    : m_path(std::move(path)), m_program(std::move(program))
{
}

std::optional<std::string> CAutoStartEntry::Text() const
{
    if (SystemAutoStartForm() == AutoStartForm::CommandLine)
        return CommandLine();
    // Exec needs the path quoted for the Exec grammar and then escaped as a string value; TryExec
    // names the bare file, so only the second step applies to it.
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

std::optional<std::string> CAutoStartEntry::CommandLine() const
{
    // The path is quoted as one word; a quote or a line break inside could not be.
    if (m_program.find_first_of("\"\r\n") != std::string::npos || !IsValidUtf8(m_program))
        return std::nullopt;
    // A program at /opt/v gives the line "/opt/v" -hh, with the quotes included.
    return "\"" + m_program + "\" " + kHiddenStartArgument;
}

bool CAutoStartEntry::IsEnabled() const
{
    return !m_path.empty() && IsAutoStartEntryEnabled(m_path);
}

bool CAutoStartEntry::Apply(bool enabled) const
{
    // With no known location there is nothing to write or remove, and both directions report
    // failure.
    if (m_path.empty())
        return false;
    if (!enabled)
        return RemoveAutoStartEntry(m_path);
    // Text is built before anything is written, so a program it cannot name fails before the old
    // entry is replaced.
    const auto text = Text();
    return !m_program.empty() && text && WriteAutoStartEntry(m_path, *text);
}

}  // namespace velmoor
