#pragma once
#include <optional>
#include <string>

namespace velmoor {

// A link that starts one program file, without arguments: the system's shell link where it has
// them (system/ShellLinks.h), else a freedesktop ".desktop" launcher the program writes itself.
class CDesktopLink {
public:
    CDesktopLink(std::string name, std::string target, std::string icon)
        : m_name(std::move(name)), m_target(std::move(target)), m_icon(std::move(icon)) {}

    // The file's text; nothing when a value cannot be written in a desktop entry (see
    // EscapeValue).
    std::optional<std::string> Text() const;
    // Writes the link to `path` (replacing it in one step) and makes it executable, which
    // desktops require before they start a launcher file; `trusted` also marks it trusted for
    // file managers that ask. False when it cannot be written; a link whose text cannot be
    // written leaves `path` as it was. A shell link names the target alone.
    bool Save(const std::string& path, bool trusted) const;

    // `path` as one argument of an Exec line: quoted, with the quoting's escapes and "%" doubled.
    // The result is still to be escaped as a string value.
    static std::string ExecArgument(const std::string& path);
    // `text` escaped as a string value of a desktop entry; nothing when no desktop entry can hold
    // it: it is not UTF-8, or it holds a control character other than newline, tab and carriage
    // return (the ones with an escape).
    static std::optional<std::string> EscapeValue(const std::string& text);

private:
    std::string m_name;
    std::string m_target;
    std::string m_icon;
};

}  // namespace velmoor
