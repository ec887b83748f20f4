/*
 * ASCII case folding, code-point truncation and whitespace trimming for UTF-8 text. Folding
 * changes only the bytes A to Z, so multi-byte sequences pass through untouched.
 */
#include "support/TextUtils.h"


namespace velmoor {

char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = ToLowerAscii(c);
    return lower;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i]))
            return false;
    }
    return true;
}

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string TruncateCodePoints(std::string_view text, std::size_t maxCodePoints)
{
    std::size_t count = 0;
    // Each byte that is not a continuation starts a code point, and the cut falls before the start
    // that would pass the limit. For 61 C3 A9 with a limit of 1, C3 is met with count 1, so "a" is
    // returned.
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (IsContinuation(static_cast<unsigned char>(text[pos])))
            continue;
        if (count == maxCodePoints)
            return std::string(text.substr(0, pos));
        ++count;
    }
    return std::string(text);
}

std::string_view TrimWhiteSpace(std::string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace velmoor
