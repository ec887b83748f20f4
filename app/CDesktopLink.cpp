/*
 * Produces freedesktop launcher text and writes launcher files. A value passes through two layers:
 * ExecArgument quotes a path for an Exec line, and EscapeValue escapes any value for the key file.
 * Text combines both for the name, target and icon. Save writes the result atomically, makes it
 * executable and may mark it trusted, unless the system has shell links, which then take over
 * entirely.
 */
#include "app/CDesktopLink.h"

#include "support/TextCoding.h"
#include "system/ExecutableFiles.h"
#include "system/FileContents.h"
#include "system/ShellLinks.h"

namespace velmoor {

namespace {

constexpr unsigned char kFirstPrintable = ' ';
constexpr unsigned char kDelete = 0x7F;

// Bytes below a space, and DEL, are control bytes; bytes from 0x80 up pass, since EscapeValue has
// already checked them as UTF-8.
bool IsControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < kFirstPrintable || byte == kDelete;
}

}  // namespace

std::string CDesktopLink::ExecArgument(const std::string& path)
{
    std::string quoted = "\"";
    // Inside double quotes these four characters keep a special meaning, so each gets a backslash,
    // while "%" starts a field code and is doubled instead: a"b%c becomes "a\"b%%c".
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

std::optional<std::string> CDesktopLink::EscapeValue(const std::string& text)
{
    // Desktops refuse a whole entry whose values are not UTF-8 (a folder name in a legacy
    // encoding).
    if (!IsValidUtf8(text))
        return std::nullopt;
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default:
            if (IsControlByte(c))
                return std::nullopt;
            escaped += c;
        }
    }
    // Readers trim a leading space, so one at the start is written with the \s escape.
    if (!escaped.empty() && escaped[0] == ' ')
        escaped.replace(0, 1, "\\s");
    return escaped;
}

std::optional<std::string> CDesktopLink::Text() const
{
    const auto name = EscapeValue(m_name);
    const auto exec = EscapeValue(ExecArgument(m_target));
    const auto icon = EscapeValue(m_icon);
    if (!name || !exec || !icon)
        return std::nullopt;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n";
    text += "Name=" + *name + "\n";
    text += "Exec=" + *exec + "\n";
    // An empty icon leaves out the Icon key rather than writing it with no value.
    if (!icon->empty())
        text += "Icon=" + *icon + "\n";
    text += "Terminal=false\n"
            "Categories=Game;\n";
    return text;
}

bool CDesktopLink::Save(const std::string& path, bool trusted) const
{
    // A shell link receives only the target, so the name, the icon and `trusted` play no part on
    // this path.
    if (HasShellLinks())
        return SaveShellLink(path, m_target);
    const auto text = Text();
    if (!text || !WriteFileAtomically(path, *text) || !MakeExecutable(path))
        return false;
    // The trust mark does not affect the result; the method returns true however it went.
    if (trusted)
        MarkLauncherTrusted(path);
    return true;
}

}  // namespace velmoor
