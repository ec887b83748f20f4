#pragma once
#include <optional>
#include <string>

namespace velmoor {

// The login start of the program: an entry (kept where system/AutoStart says) that starts the
// installed program hidden, a freedesktop autostart entry or the command line of Windows' Run
// value. The session starts it at the next login; the entry is the one place the choice is
// registered.
class CAutoStartEntry {
public:
    // The current user's entry for the installed program; its path is "" when the system cannot
    // say where the user's entries lie, and then nothing is ever written.
    static CAutoStartEntry FromEnvironment();
    CAutoStartEntry(std::string path, std::string program);

    const std::string& Path() const { return m_path; }
    // The entry's text in the system's form: starts `program` with "-hh". Nothing when the entry
    // cannot name the program (a desktop entry: its path is not UTF-8 or holds a control
    // character without an escape; a command line: the path holds a quote or a line break).
    std::optional<std::string> Text() const;
    // True when the entry is there and the desktop would start it (not hidden or disabled by the
    // user's startup settings).
    bool IsEnabled() const;
    // Creates (or replaces) the entry, or removes it. False when that failed, also when no entry
    // can name the program; the old state is then unchanged.
    bool Apply(bool enabled) const;

private:
    std::optional<std::string> CommandLine() const;

    std::string m_path;
    std::string m_program;
};

}  // namespace velmoor
