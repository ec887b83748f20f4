#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/win32/CWin32FontEngine.h"
#include "platform/win32/WideText.h"

namespace velmoor {
namespace {

constexpr int kSurfaceSize = 200;
const FontRequest kSongTi{"宋体", 16, FontWeight::Regular, FontSlant::Upright, FontCharSet::ChineseGb2312};

// A white picture with `text` drawn in black at the origin; its pixels, row by row.
std::vector<unsigned char> Drawn(CWin32FontEngine& fonts, const std::string& text, const FontRequest& font, int wrapWidth = 0)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSurfaceSize, kSurfaceSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    fonts.PaintText(cr, text, font, {0, 0}, wrapWidth);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * kSurfaceSize);
    cairo_surface_destroy(surface);
    return pixels;
}

// The smallest rectangle holding every pixel that is not white.
RECT Ink(const std::vector<unsigned char>& pixels)
{
    constexpr int kBytesPerPixel = 4;
    RECT ink{kSurfaceSize, kSurfaceSize, 0, 0};
    for (int y = 0; y < kSurfaceSize; ++y) {
        for (int x = 0; x < kSurfaceSize; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kSurfaceSize + x) * kBytesPerPixel];
            if (p[0] != 0xFF || p[1] != 0xFF || p[2] != 0xFF) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
    }
    return ink;
}

SIZE Measured(CWin32FontEngine& fonts, const std::string& text, const FontRequest& font, int wrapWidth)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    const SIZE size = fonts.MeasureText(cr, text, font, wrapWidth);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS) << text;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return size;
}

// The face the system really draws a Chinese "宋体" request with (a stand-in where it has none).
std::string FaceChosenForSongTi()
{
    const HFONT font = ::CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_TT_PRECIS, 0, 0, 0, L"宋体");
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    ::DeleteObject(font);
    return Utf8FromWide(face, std::wcslen(face));
}

TEST(Win32FontEngine, KnowsTheInstalledFaces)
{
    struct Case {
        std::string face;
        bool available;
    };
    const Case cases[] = {
        {FaceChosenForSongTi(), true},
        {"", false},
        {"Velmoor No Such Face", false},
        {std::string(40, 'A'), false},  // longer than the system's face names
    };
    CWin32FontEngine fonts;
    for (const Case& c : cases)
        EXPECT_EQ(fonts.IsFaceAvailable(c.face), c.available) << c.face;
}

// Asked for with the Chinese character set, a Chinese face draws each character's own glyph:
// a face without them would draw the same empty box for every one.
TEST(Win32FontEngine, ChineseTextDrawsItsOwnGlyphs)
{
    CWin32FontEngine fonts;
    const std::vector<unsigned char> first = Drawn(fonts, "确", kSongTi);
    const std::vector<unsigned char> second = Drawn(fonts, "定", kSongTi);
    EXPECT_LT(Ink(first).left, Ink(first).right);
    EXPECT_NE(first, second);
}

// Drawn text stays within what was measured, on one line or wrapped.
TEST(Win32FontEngine, TextStaysWithinItsMeasure)
{
    struct Case {
        const char* name;
        std::string text;
        int wrapWidth;
    };
    const Case cases[] = {
        {"one line", "确定要退出吗？", 0},
        {"wrapped Chinese", "确定要退出吗？清除缓存成功", 60},
        {"wrapped words", "Velmoor loads the game page", 80},
    };
    CWin32FontEngine fonts;
    const SIZE oneLine = Measured(fonts, "确", kSongTi, 0);
    for (const Case& c : cases) {
        const SIZE size = Measured(fonts, c.text, kSongTi, c.wrapWidth);
        const RECT ink = Ink(Drawn(fonts, c.text, kSongTi, c.wrapWidth));
        EXPECT_GT(size.cx, 0) << c.name;
        EXPECT_EQ(size.cy % oneLine.cy, 0) << c.name;
        if (c.wrapWidth > 0) {
            EXPECT_LE(size.cx, c.wrapWidth) << c.name;
            EXPECT_GT(size.cy, oneLine.cy) << c.name;
        }
        EXPECT_LE(ink.right, size.cx + 1) << c.name;  // a glyph's edge pixel may touch its advance
        EXPECT_LE(ink.bottom, size.cy) << c.name;
    }
}

// Ill-formed text is drawn with stand-ins and leaves the drawing context usable.
TEST(Win32FontEngine, IllFormedTextLeavesTheContextUsable)
{
    CWin32FontEngine fonts;
    EXPECT_GT(Measured(fonts, "a\xFF\xFE" "b", kSongTi, 0).cx, Measured(fonts, "ab", kSongTi, 0).cx);
}

}  // namespace
}  // namespace velmoor
