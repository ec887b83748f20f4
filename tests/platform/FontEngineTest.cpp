/*
 * Exercises the platform's font engine against cairo image surfaces: which named faces exist, how
 * text measures with and without a wrap width, and where and in what colour painted text lands.
 * Measuring and painting both take the cairo context of a Canvas. The paint test compares the ink
 * it finds with the box MeasureText reports for the same text and font.
 */
#include <cstdint>
#include <string>

#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

// The backend's font engine as the windows use it: faces the system has, text measured as it is
// laid out, and drawn where it was measured with the caller's colour.
class FontEngine : public ::testing::Test {
protected:
    void SetUp() override { CFakePlatform::InstallNew(); }

    // A surface for the engine to measure and draw against.
    struct Canvas {
        // Owns an ARGB32 image surface and its context and destroys the context first; copying is
        // deleted so the pair is never destroyed twice.
        Canvas(int width, int height)
            : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr(cairo_create(surface))
        {
        }
        ~Canvas()
        {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
        Canvas(const Canvas&) = delete;
        Canvas& operator=(const Canvas&) = delete;

        std::uint32_t At(int x, int y) const
        {
            const unsigned char* data = cairo_image_surface_get_data(surface);
            // Each row is stride bytes long and each pixel four bytes, read as one native-endian
            // 32-bit value.
            return *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface) + x * 4);
        }

        cairo_surface_t* surface;
        cairo_t* cr;
    };

    static FontRequest Font(int pixels, FontWeight weight = FontWeight::Regular)
    {
        return {"DejaVu Sans", pixels, weight, FontSlant::Upright, FontCharSet::Default};
    }
};

TEST_F(FontEngine, KnowsWhichFacesTheSystemHas)
{
    const struct {
        const char* face;
        bool available;
    } cases[] = {
        {"DejaVu Sans", true},
        {"dejavu sans", true},          // names match without case
        {"WenQuanYi Micro Hei", true},  // the Chinese faces setup installs
        {"文泉驿微米黑", true},          // ... under their Chinese names too
        {"Velmoor No Such Face", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform().Fonts().IsFaceAvailable(c.face), c.available) << c.face;
}

TEST_F(FontEngine, MeasuresTextAsItIsLaidOut)
{
    Canvas canvas(1, 1);
    IFontEngine& fonts = Platform().Fonts();
    const auto measure = [&](const std::string& text, const FontRequest& font, int wrap = IFontEngine::kNoWrap) {
        return fonts.MeasureText(canvas.cr, text, font, wrap);
    };
    const SIZE line = measure("Wy", Font(12));
    EXPECT_GT(line.cy, 0);
    EXPECT_EQ(measure("", Font(12)).cx, 0);
    // Measured widths must follow the glyphs, the weight and the size, not just the number of
    // characters.
    EXPECT_LT(measure("iii", Font(12)).cx, measure("WWW", Font(12)).cx);
    EXPECT_GT(measure("WWW", Font(12, FontWeight::Bold)).cx, measure("WWW", Font(12)).cx);
    EXPECT_GT(measure("Wy", Font(24)).cy, line.cy);
    EXPECT_GT(measure("中文", {"WenQuanYi Micro Hei", 12, FontWeight::Regular, FontSlant::Upright, FontCharSet::ChineseGb2312}).cx, 0);

    const struct {
        const char* what;
        std::string text;
        int wrap;
    } wrapped[] = {
        {"words", "word word word word", 40},
        {"a word wider than the line", "WWWWWWWWWWWW", 30},
        {"Chinese", "开机自动启动客户端", 40},
    };
    for (const auto& c : wrapped) {
        const SIZE one = measure(c.text, Font(12));
        const SIZE many = measure(c.text, Font(12), c.wrap);
        // Unwrapped, each text must be wider than its wrap width, or the wrapped checks would pass
        // with no wrapping done. Wrapped, it must fit the width and take at least two lines'
        // height.
        EXPECT_GT(one.cx, c.wrap) << c.what << ": the case must need wrapping";
        EXPECT_LE(many.cx, c.wrap) << c.what;
        EXPECT_GE(many.cy, 2 * one.cy) << c.what;
    }
}

TEST_F(FontEngine, PaintsInsideTheMeasuredBoxWithTheCallersColour)
{
    constexpr int kWidth = 240, kHeight = 60;
    // Anti-aliasing may put a faint pixel just outside a glyph's advance.
    constexpr int kSlack = 1;
    const POINT origin{10, 5};
    const std::string text = "Velmoor 中文";
    const FontRequest font{"WenQuanYi Micro Hei", 16, FontWeight::Regular, FontSlant::Upright, FontCharSet::ChineseGb2312};
    Canvas canvas(kWidth, kHeight);
    cairo_set_source_rgb(canvas.cr, 1.0, 0.0, 0.0);
    Platform().Fonts().PaintText(canvas.cr, text, font, origin, IFontEngine::kNoWrap);
    // Cairo needs a flush before the pixel data is read directly.
    cairo_surface_flush(canvas.surface);
    const SIZE size = Platform().Fonts().MeasureText(canvas.cr, text, font, IFontEngine::kNoWrap);

    int ink = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t pixel = canvas.At(x, y);
            // The canvas starts with every pixel 0, so any other value is ink.
            if (pixel == 0)
                continue;
            ++ink;
            // Ink must lie inside the measured box at origin, widened by kSlack on each side; with
            // origin 10,5 the x range runs from 9 up to 10 + cx + 1.
            EXPECT_TRUE(x >= origin.x - kSlack && x < origin.x + size.cx + kSlack && y >= origin.y - kSlack &&
                        y < origin.y + size.cy + kSlack)
                << "ink at " << x << "," << y;
            // Premultiplied red: the red channel equals the alpha, green and blue stay empty.
            EXPECT_EQ(pixel & 0xFFFF, 0u) << x << "," << y;
            EXPECT_EQ((pixel >> 16) & 0xFF, pixel >> 24) << x << "," << y;
        }
    }
    // Guards against a paint that produced nothing, which would pass the loop above trivially.
    EXPECT_GT(ink, 0);
}

}  // namespace
}  // namespace velmoor
