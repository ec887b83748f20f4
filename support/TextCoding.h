#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velmoor {

// The program's one set of UTF-8 and UTF-16 conversions, with one rule for bad input wherever
// text crosses a boundary (replies, page script, archive names, plug-in arguments): each maximal
// ill-formed subsequence becomes one U+FFFD (a prefix of a well-formed sequence that stops short
// counts once, any other stray byte once on its own), and a UTF-16 surrogate without its partner
// becomes U+FFFD. Zero bytes and zero units are text like any other. Depends on nothing, so the
// chat plug-in compiles it in as well.

constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character read from UTF-8: the code point (U+FFFD for ill-formed bytes), the bytes it
// took (at least one) and whether those bytes were well-formed.
struct Utf8Unit {
    char32_t codePoint = kReplacementCharacter;
    std::size_t length = 1;
    bool wellFormed = false;
};
// The character starting at `pos`; `pos` must be inside `text`.
Utf8Unit DecodeUtf8At(std::string_view text, std::size_t pos);

// Appends `codePoint` in UTF-8; a surrogate or a value past U+10FFFF is appended as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// True when `text` is well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);
// `bytes` as well-formed UTF-8 under the rule above; well-formed text comes back unchanged.
std::string RepairUtf8(std::string_view bytes);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace velmoor
