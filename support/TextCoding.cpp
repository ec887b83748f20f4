/*
 * Converts between UTF-8, UTF-16 and code points. FormOf classifies a lead byte and DecodeUtf8At
 * reads one unit from it. IsValidUtf8, RepairUtf8 and Utf8ToUtf16 each walk a string by adding
 * each unit's length. AppendUtf8 is the one encoder, used by RepairUtf8 and Utf16ToUtf8. An
 * ill-formed unit carries U+FFFD and a length of at least one, so every walk advances, and bad
 * bytes become replacement characters the same way everywhere.
 */
#include "support/TextCoding.h"

#include <cstdint>

namespace velmoor {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr unsigned kSurrogateBits = 10;
constexpr char32_t kSurrogatePayload = 0x3FF;

constexpr unsigned char kContinuationLow = 0x80;
constexpr unsigned char kContinuationHigh = 0xBF;
constexpr unsigned kContinuationBits = 6;
constexpr char32_t kContinuationPayload = 0x3F;

bool IsSurrogate(char32_t c) { return c >= kFirstSurrogate && c <= kLastSurrogate; }
bool IsHighSurrogate(char16_t u) { return u >= kFirstSurrogate && u < kFirstLowSurrogate; }
bool IsLowSurrogate(char16_t u) { return u >= kFirstLowSurrogate && u <= kLastSurrogate; }

// What a lead byte promises: the sequence's length, its payload bits, and the range its second
// byte must fall in (narrower than a continuation byte's where that rules out overlong forms,
// surrogates or values past U+10FFFF).
struct LeadForm {
    std::size_t length = 0;  // 0: the byte starts no sequence
    char32_t payload = 0;
    unsigned char secondLow = kContinuationLow;
    unsigned char secondHigh = kContinuationHigh;
};

LeadForm FormOf(unsigned char lead)
{
    // Bytes 0x80 to 0xC1 (continuations and the overlong leads C0 and C1), and 0xF5 upward, fall
    // through to the empty form.
    if (lead < 0x80)
        return {1, lead};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, lead & 0x1Fu};
    if (lead == 0xE0)
        return {3, lead & 0x0Fu, 0xA0, kContinuationHigh};  // below: overlong
    if (lead == 0xED)
        return {3, lead & 0x0Fu, kContinuationLow, 0x9F};  // above: surrogates
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, lead & 0x0Fu};
    if (lead == 0xF0)
        return {4, lead & 0x07u, 0x90, kContinuationHigh};  // below: overlong
    if (lead == 0xF4)
        return {4, lead & 0x07u, kContinuationLow, 0x8F};  // above: past U+10FFFF
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, lead & 0x07u};
    return {};
}

}  // namespace

Utf8Unit DecodeUtf8At(std::string_view text, std::size_t pos)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const LeadForm form = FormOf(byteAt(pos));
    // A byte that starts nothing is one bad unit of length 1, the default Utf8Unit.
    if (form.length == 0)
        return {};
    char32_t value = form.payload;
    // A truncated sequence stops at the first missing or out-of-range byte and reports the bytes
    // taken so far. E2 82 at the end of the text returns length 2, while E0 80 fails on its second
    // byte and returns length 1.
    for (std::size_t i = 1; i < form.length; ++i) {
        const bool second = i == 1;
        const unsigned char low = second ? form.secondLow : kContinuationLow;
        const unsigned char high = second ? form.secondHigh : kContinuationHigh;
        // A byte that cannot continue ends the bad part before it: it is read again on its own.
        if (pos + i >= text.size() || byteAt(pos + i) < low || byteAt(pos + i) > high)
            return {kReplacementCharacter, i, false};
        // For "€" (E2 82 AC) the payload 0x2 becomes 0x82 after the second byte and 0x20AC after
        // the third.
        value = (value << kContinuationBits) | (byteAt(pos + i) & kContinuationPayload);
    }
    return {value, form.length, true};
}

void AppendUtf8(std::string& out, char32_t c)
{
    // Values that cannot be encoded are replaced first, so the branches below only see valid
    // scalar values.
    if (IsSurrogate(c) || c > kMaxCodePoint)
        c = kReplacementCharacter;
    const auto continuation = [](char32_t bits) { return static_cast<char>(kContinuationLow | (bits & kContinuationPayload)); };
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0 | 0x03 = C3 here, then 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (c >> kContinuationBits));
        out += continuation(c);
    } else if (c < kFirstSupplementary) {
        out += static_cast<char>(0xE0 | (c >> (2 * kContinuationBits)));
        out += continuation(c >> kContinuationBits);
        out += continuation(c);
    } else {
        out += static_cast<char>(0xF0 | (c >> (3 * kContinuationBits)));
        out += continuation(c >> (2 * kContinuationBits));
        out += continuation(c >> kContinuationBits);
        out += continuation(c);
    }
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Unit unit = DecodeUtf8At(text, pos);
        // Stops at the first ill-formed unit; an empty string is valid.
        if (!unit.wellFormed)
            return false;
        pos += unit.length;
    }
    return true;
}

std::string RepairUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Utf8Unit unit = DecodeUtf8At(bytes, pos);
        // Well-formed units are copied byte for byte. Each ill-formed unit, however many bytes it
        // spans, becomes one EF BF BD.
        if (unit.wellFormed)
            text.append(bytes.substr(pos, unit.length));
        else
            AppendUtf8(text, kReplacementCharacter);
        pos += unit.length;
    }
    return text;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Unit unit = DecodeUtf8At(text, pos);
        pos += unit.length;
        // An ill-formed unit carries U+FFFD, which is below U+10000, so it becomes a single unit
        // here.
        if (unit.codePoint < kFirstSupplementary) {
            out += static_cast<char16_t>(unit.codePoint);
            continue;
        }
        // U+1F600 gives offset 0xF600: 0xF600 >> 10 = 0x3D makes D83D, and 0xF600 & 0x3FF = 0x200
        // makes DE00.
        const char32_t offset = unit.codePoint - kFirstSupplementary;
        out += static_cast<char16_t>(kFirstSurrogate + (offset >> kSurrogateBits));
        out += static_cast<char16_t>(kFirstLowSurrogate + (offset & kSurrogatePayload));
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate pairs only with a low one that follows it at once. D83D DE00 gives
        // 0x10000 + (0x3D << 10 | 0x200) = U+1F600.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t high = unit - kFirstSurrogate;
            const char32_t low = text[i + 1] - kFirstLowSurrogate;
            AppendUtf8(out, kFirstSupplementary + ((high << kSurrogateBits) | low));
            ++i;
        } else {
            // A lone surrogate is turned into U+FFFD by AppendUtf8.
            AppendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace velmoor
