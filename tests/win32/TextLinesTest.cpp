/*
 * Checks TextLines, which splits text at line feeds and, when wrapWidth is positive, wherever the
 * next piece would make a line wider than wrapWidth. It measures with the advance function it is
 * given. The cases use one fixed width per character, so widths read as counts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/TextLines.h"

namespace velmoor {
namespace {

// Every character (not byte) is this wide, so the cases read as character counts.
constexpr double kCharWidth = 10;

// A UTF-8 byte starts a new character unless its top two bits are 10, which marks a continuation
// byte. So "确", three bytes, adds 10 once, and "ab" adds 20.
double Advance(std::string_view text)
{
    double width = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            width += kCharWidth;
    }
    return width;
}

TEST(TextLines, BreakAtLineFeedsAndWhereTheLineWouldGrowTooWide)
{
    struct Case {
        const char* name;
        std::string text;
        int wrapWidth;
        std::vector<std::string> lines;
    };
    // At width 35 three characters fit (30) and a fourth would reach 40, hence the lines of three
    // characters.
    const Case cases[] = {
        {"one line", "a b", 0, {"a b"}},
        {"line feeds without wrapping", "a b\nc", 0, {"a b", "c"}},
        {"carriage return and line feed", "a\r\nb", 0, {"a", "b"}},
        {"an empty line stays", "a\n\nb", 0, {"a", "", "b"}},
        {"empty text is one empty line", "", 50, {""}},
        {"between words", "aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
        {"a line's trailing spaces neither count nor stay", "aaa    bbb", 50, {"aaa", "bbb"}},
        {"a word too long for a line is cut", "aaaaaaaaaa", 35, {"aaa", "aaa", "aaa", "a"}},
        {"between Chinese characters", "确定要退出吗", 35, {"确定要", "退出吗"}},
        {"before a Chinese character after a word", "ab确定", 25, {"ab", "确定"}},
        {"narrower than one character: one a line", "ab", 5, {"a", "b"}},
        {"wrapping within each paragraph", "aa bb\ncc dd", 30, {"aa", "bb", "cc", "dd"}},
        {"fits exactly", "aaa", 30, {"aaa"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLines(c.text, c.wrapWidth, Advance), c.lines) << c.name;
}

}  // namespace
}  // namespace velmoor
