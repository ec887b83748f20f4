/*
 * Tests the text conversions with two tables. Well-formed UTF-8 and UTF-16 pairs must round-trip
 * unchanged. Ill-formed byte strings must have each maximal ill-formed part replaced by one
 * U+FFFD, both when repaired as UTF-8 and when converted to UTF-16. Further cases check how lone
 * UTF-16 surrogates turn into UTF-8, and which code points AppendUtf8 will write. Each check
 * streams the case's label, so a failure names its row.
 */
#include "support/TextCoding.h"

#include <gtest/gtest.h>

#include <string>

namespace velmoor {
namespace {

using namespace std::string_literals;

// U+FFFD in UTF-8.
const std::string R = "\xEF\xBF\xBD";

struct WellFormedCase {
    const char* what;
    // A std::string, so the zero-byte row, built with the s suffix, keeps its embedded \0 and its
    // length of three.
    std::string utf8;
    std::u16string utf16;
};

// Well-formed text of every length, at the edges of each length's range.
const WellFormedCase kWellFormed[] = {
    {"empty", "", u""},
    {"ASCII", "plain", u"plain"},
    {"zero byte", "a\0b"s, u"a\0b"s},
    {"U+007F", "\x7F", u"\x7F"},
    {"U+0080", "\xC2\x80", u"\x80"},
    {"U+00E9", "\xC3\xA9", u"\xE9"},
    {"U+07FF", "\xDF\xBF", u"\x7FF"},
    {"U+0800", "\xE0\xA0\x80", u"\x800"},
    {"U+4E2D", "\xE4\xB8\xAD", u"\x4E2D"},
    {"U+D7FF, below the surrogates", "\xED\x9F\xBF", u"\xD7FF"},
    {"U+E000, above the surrogates", "\xEE\x80\x80", u"\xE000"},
    {"U+FFFD itself", "\xEF\xBF\xBD", u"\xFFFD"},
    {"U+FFFF", "\xEF\xBF\xBF", u"\xFFFF"},
    {"U+10000", "\xF0\x90\x80\x80", u"\xD800\xDC00"},
    {"U+1F600", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    {"mixed", "中文 ✓ 😀x", u"中文 ✓ 😀x"},
};

TEST(TextCoding, WellFormedTextConvertsBothWaysUnchanged)
{
    for (const auto& c : kWellFormed) {
        EXPECT_TRUE(IsValidUtf8(c.utf8)) << c.what;
        // Repair must leave valid input exactly as it is, byte for byte.
        EXPECT_EQ(RepairUtf8(c.utf8), c.utf8) << c.what;
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.what;
        // Converting the UTF-16 column back must give the original bytes, so the two conversions
        // undo each other on well-formed text.
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.what;
    }
}

struct IllFormedCase {
    const char* what;
    std::string bytes;
    std::string repaired;    // each maximal ill-formed part as one U+FFFD
    std::u16string utf16;
};

// An example of one replacement per maximal part: in E0 80 AF the byte after E0 must lie in
// A0..BF, so E0 alone is one part and 80 and AF are each a lone continuation, giving three U+FFFD.
// In F0 9F E4 B8 AD, F0 9F is a valid prefix cut short by E4, so it becomes one U+FFFD and E4 B8
// AD then decodes to 中.
const IllFormedCase kIllFormed[] = {
    {"stray byte", "a\xFF" "b", "a" + R + "b", u"a\xFFFD" "b"},
    {"lone continuation", "a\x80", "a" + R, u"a\xFFFD"},
    {"two continuations", "\xBF\x80", R + R, u"\xFFFD\xFFFD"},
    {"lead that starts nothing", "\xC1\xBF", R + R, u"\xFFFD\xFFFD"},
    {"overlong two bytes", "\xC0\xAF", R + R, u"\xFFFD\xFFFD"},
    {"overlong three bytes", "\xE0\x80\xAF", R + R + R, u"\xFFFD\xFFFD\xFFFD"},
    {"overlong three bytes, top", "\xE0\x9F\xBF", R + R + R, u"\xFFFD\xFFFD\xFFFD"},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", R + R + R + R, u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"high surrogate", "\xED\xA0\x80", R + R + R, u"\xFFFD\xFFFD\xFFFD"},
    {"low surrogate", "\xED\xBF\xBF", R + R + R, u"\xFFFD\xFFFD\xFFFD"},
    {"surrogate pair in UTF-8", "\xED\xA0\xBD\xED\xB8\x80", R + R + R + R + R + R,
     u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"two bytes cut", "x\xC3", "x" + R, u"x\xFFFD"},
    {"three bytes cut after two", "ok\xE6\xB8", "ok" + R, u"ok\xFFFD"},
    {"three bytes cut after one", "\xE4", R, u"\xFFFD"},
    {"four bytes cut after three", "\xF0\x9F\x98", R, u"\xFFFD"},
    {"cut sequence before ASCII", "\xE4\xB8" "A", R + "A", u"\xFFFD" "A"},
    {"cut sequence before a new one", "\xF0\x9F\xE4\xB8\xAD", R + "中", u"\xFFFD中"},
    {"past U+10FFFF after F4", "\xF4\x90\x80\x80", R + R + R + R, u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"past U+10FFFF with F5", "\xF5\x80\x80\x80", R + R + R + R, u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"five-byte form", "\xF8\x88\x80\x80\x80", R + R + R + R + R, u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
    // The Unicode standard's own example of maximal subparts.
    {"standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     "a" + R + R + R + "b" + R + "c" + R + R + "d", u"a\xFFFD\xFFFD\xFFFD" "b\xFFFD" "c\xFFFD\xFFFD" "d"},
};

TEST(TextCoding, EachMaximalIllFormedPartBecomesOneReplacement)
{
    for (const auto& c : kIllFormed) {
        EXPECT_FALSE(IsValidUtf8(c.bytes)) << c.what;
        EXPECT_EQ(RepairUtf8(c.bytes), c.repaired) << c.what;
        // UTF-16 conversion follows the same replacement rule, so the number of U+FFFD matches the
        // repaired UTF-8.
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.utf16) << c.what;
        // Repaired text is final: repairing it again or going through UTF-16 changes nothing.
        EXPECT_TRUE(IsValidUtf8(c.repaired)) << c.what;
        EXPECT_EQ(RepairUtf8(c.repaired), c.repaired) << c.what;
        // U+FFFD encodes as EF BF BD, so the UTF-16 column converted back equals the repaired
        // bytes.
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.repaired) << c.what;
    }
}

TEST(TextCoding, LoneSurrogatesInUtf16BecomeReplacements)
{
    // In "two highs, then a low" the first D83D is followed by another high surrogate, so it
    // stands alone and becomes U+FFFD. The second pairs with DE00 to form U+1F600, which is F0 9F
    // 98 80.
    const struct {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"lone high", u"a\xD800" u"b", "a" + R + "b"},
        {"lone low", u"\xDC00", R},
        {"high at the end", u"x\xD83D", "x" + R},
        {"pair the wrong way round", u"\xDE00\xD83D", R + R},
        {"two highs, then a low", u"\xD83D\xD83D\xDE00", R + "\xF0\x9F\x98\x80"},
        {"high before a plain unit", u"\xD83D" u"a", R + "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.what;
}

TEST(TextCoding, AppendsOnlyScalarValues)
{
    const struct {
        char32_t codePoint;
        std::string utf8;
    } cases[] = {
        {U'\x41', "A"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, R},
        {0xDFFF, R},
        {0x110000, R},
        {0xFFFFFFFF, R},
    };
    for (const auto& c : cases) {
        // The string starts empty on each pass, so the check sees only the bytes of one code
        // point. Surrogates and values above 10FFFF are not scalar values and come out as U+FFFD.
        std::string out;
        AppendUtf8(out, c.codePoint);
        // char32_t has no usable stream output, so the value is cast to print as a number.
        EXPECT_EQ(out, c.utf8) << static_cast<unsigned long>(c.codePoint);
    }
}

}  // namespace
}  // namespace velmoor
