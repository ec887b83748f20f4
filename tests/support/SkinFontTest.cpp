#include "support/CSkinFont.h"

#include <gtest/gtest.h>

#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

// The skin's font choice is the program's own: "微软雅黑" when the system has it, else "宋体" one
// pixel larger; the backend only answers whether a face is there.
TEST(SkinFont, PreferredFaceOrTheLargerFallback)
{
    const struct {
        bool preferredInstalled;
        int size;
        FontStyle style;
        FontRequest expected;
        bool fallback;
    } cases[] = {
        {true, 12, FontStyle::Regular, {"微软雅黑", 12, FontWeight::Regular, FontSlant::Upright, FontCharSet::ChineseGb2312}, false},
        {true, 13, FontStyle::Bold, {"微软雅黑", 13, FontWeight::Bold, FontSlant::Upright, FontCharSet::ChineseGb2312}, false},
        {false, 12, FontStyle::Regular, {"宋体", 13, FontWeight::Regular, FontSlant::Upright, FontCharSet::ChineseGb2312}, true},
        {false, 12, FontStyle::Bold, {"宋体", 13, FontWeight::Bold, FontSlant::Upright, FontCharSet::ChineseGb2312}, true},
    };
    for (const auto& c : cases) {
        const auto font = CreateSkinFont(c.size, c.style, c.preferredInstalled);
        EXPECT_EQ(font->Request(), c.expected) << c.preferredInstalled << " " << c.size;
        EXPECT_EQ(font->IsFallback(), c.fallback) << c.preferredInstalled << " " << c.size;
    }
}

TEST(SkinFont, ThePlatformSaysWhetherThePreferredFaceIsThere)
{
    CFakePlatform::InstallNew();
    EXPECT_EQ(IsPreferredSkinFamilyInstalled(), Platform().Fonts().IsFaceAvailable("微软雅黑"));
    EXPECT_EQ(CreateSkinFont(12, FontStyle::Regular)->IsFallback(), !IsPreferredSkinFamilyInstalled());
}

}  // namespace
}  // namespace velmoor
