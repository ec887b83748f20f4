#pragma once
#include <string>

namespace velmoor {

// Well-formed UTF-8 text in the system's narrow code page (on Linux the codeset of the current
// locale, on Windows the ANSI code page): a character the code page cannot hold becomes "?".
// When the system cannot convert to its code page at all, the text comes back as it is.
std::string ToSystemNarrowText(const std::string& utf8Text);

}  // namespace velmoor
