/*
 * Checks that truncation counts code points rather than bytes, and that the case and white-space
 * helpers act on ASCII only.
 */
#include "support/TextUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace velmoor {
namespace {

using namespace std::string_literals;

TEST(TextUtils, TruncatesAtCodePoints)
{
    const struct {
        std::string text;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"abc", 0, ""},
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {"abc", 10, "abc"},
        {"中文字", 2, "中文"},
        {"a😀b", 2, "a😀"},
        {"😀", 0, ""},
    };
    // For "a😀b" with a limit of 2, the four bytes of the emoji stay whole, so the result is five
    // bytes long.
    for (const auto& c : cases)
        EXPECT_EQ(TruncateCodePoints(c.text, c.max), c.expected) << c.text << " / " << c.max;
}

TEST(TextUtils, FoldsAsciiCaseOnly)
{
    EXPECT_TRUE(EqualsIgnoreAsciiCase("Desktop.INI", "desktop.ini"));
    EXPECT_FALSE(EqualsIgnoreAsciiCase("desktop.ini", "desktop.in"));
    // Ä and ä differ outside ASCII, so folding leaves them unequal.
    EXPECT_FALSE(EqualsIgnoreAsciiCase("Ä", "ä"));
    EXPECT_EQ(ToLowerAscii("VuVe.EXE中"), "vuve.exe中");
    EXPECT_EQ(TrimWhiteSpace(" \t\r\n x y \r\n"), "x y");
}

}  // namespace
}  // namespace velmoor
