/*
 * Encodes PNG byte streams with cairo and checks that IconFromPng turns a well-formed one, with or
 * without alpha, into an icon whose colour bitmap has the picture's width and height. Cut-short,
 * foreign or empty bytes must give no icon at all.
 */
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/win32/PngIcon.h"

namespace velmoor {
namespace {

// Encodes a blank cairo image surface of the given size and format into memory. The stream
// callback appends each chunk cairo hands it, so the vector ends up holding the whole PNG file.
std::vector<unsigned char> Png(int width, int height, cairo_format_t format)
{
    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* data, unsigned int length) {
            auto* v = static_cast<std::vector<unsigned char>*>(out);
            v->insert(v->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

TEST(PngIcon, IconHasThePicturesSizeOrThereIsNone)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> png;
        SIZE size;  // 0 × 0: no icon
    };
    // Cutting a valid 32 by 32 stream off halfway leaves bytes that start like a PNG but end
    // early, so the decoder has to reject them rather than make an icon.
    std::vector<unsigned char> cut = Png(32, 32, CAIRO_FORMAT_ARGB32);
    cut.resize(cut.size() / 2);
    const std::string text = "not a picture";
    const Case cases[] = {
        {"with alpha", Png(24, 16, CAIRO_FORMAT_ARGB32), {24, 16}},
        {"without alpha", Png(32, 32, CAIRO_FORMAT_RGB24), {32, 32}},
        {"cut short", cut, {0, 0}},
        {"not a PNG", {text.begin(), text.end()}, {0, 0}},
        {"empty", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        const IconHolder icon = IconFromPng(c.png);
        SIZE size{};
        ICONINFO info{};
        // GetIconInfo hands back bitmaps the caller must delete, which the two DeleteObject calls
        // do. An empty holder or a failed call leaves the size at 0 by 0, the value that means no
        // icon.
        if (icon && ::GetIconInfo(icon.get(), &info)) {
            BITMAP colour{};
            ::GetObjectW(info.hbmColor, sizeof(colour), &colour);
            size = {colour.bmWidth, colour.bmHeight};
            ::DeleteObject(info.hbmColor);
            ::DeleteObject(info.hbmMask);
        }
        EXPECT_EQ(size.cx, c.size.cx) << c.name;
        EXPECT_EQ(size.cy, c.size.cy) << c.name;
    }
}

}  // namespace
}  // namespace velmoor
