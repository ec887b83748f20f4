/*
 * Draws skin images, solid fills and text onto a cairo context. Each drawing call brackets its
 * changes in cairo_save and cairo_restore, so the caller's source, clip and transform come back
 * unchanged. The frame helpers only work out a source rectangle and pass it to DrawImagePart.
 */
#include "support/SkinDraw.h"

#include "platform/CPlatform.h"
#include "support/CSkinFont.h"

namespace velmoor {

namespace {

constexpr double kChannelMax = 255.0;

double Channel(std::uint32_t argb, unsigned shift)
{
    // Turns one byte into a fraction: for 0x80FF0000, shift 16 gives 1.0 and shift 24 gives
    // 128/255, about 0.50.
    return ((argb >> shift) & 0xFF) / kChannelMax;
}

}  // namespace

void SetSourceArgb(cairo_t* cr, std::uint32_t argb)
{
    cairo_set_source_rgba(cr, Channel(argb, 16), Channel(argb, 8), Channel(argb, 0), Channel(argb, 24));
}

void DrawImagePart(cairo_t* cr, const CSkinImage& image, const RECT& dst, const RECT& src)
{
    // An empty image, or a zero or negative size in either rectangle, draws nothing. This also
    // keeps the scale divisions below from dividing by zero.
    if (image.IsEmpty() || RectWidth(dst) <= 0 || RectHeight(dst) <= 0 || RectWidth(src) <= 0 || RectHeight(src) <= 0)
        return;
    cairo_save(cr);
    cairo_rectangle(cr, dst.left, dst.top, RectWidth(dst), RectHeight(dst));
    cairo_clip(cr);
    const double sx = static_cast<double>(RectWidth(dst)) / RectWidth(src);
    const double sy = static_cast<double>(RectHeight(dst)) / RectHeight(src);
    // Translate and scale come before the source is set. The offset (-src.left, -src.top) is
    // therefore taken in source pixels, and src's corner lands on dst's corner.
    cairo_translate(cr, dst.left, dst.top);
    if (sx != 1.0 || sy != 1.0)
        cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, image.Surface(), -src.left, -src.top);
    // Frames are cut from strips: never let the filter pull in the neighbouring frame.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
    if (sx == 1.0 && sy == 1.0)
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

void DrawImage(cairo_t* cr, const CSkinImage& image, const RECT& dst)
{
    DrawImagePart(cr, image, dst, {0, 0, image.Width(), image.Height()});
}

void DrawStackedFrame(cairo_t* cr, const CSkinImage& image, const RECT& dst, int row)
{
    const int w = RectWidth(dst);
    const int h = RectHeight(dst);
    // RECT is left, top, right, bottom, so row 2 of a 20 by 10 dst takes src {0, 20, 20, 30}.
    DrawImagePart(cr, image, dst, {0, row * h, w, row * h + h});
}

void DrawSideFrame(cairo_t* cr, const CSkinImage& image, const RECT& dst, int column)
{
    const int w = RectWidth(dst);
    const int h = RectHeight(dst);
    DrawImagePart(cr, image, dst, {column * w, 0, column * w + w, h});
}

void FillSolid(cairo_t* cr, const RECT& rect, std::uint32_t argb)
{
    cairo_save(cr);
    SetSourceArgb(cr, argb);
    cairo_rectangle(cr, rect.left, rect.top, RectWidth(rect), RectHeight(rect));
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawString(cairo_t* cr, const std::string& text, const CSkinFont& font, POINT origin, std::uint32_t argb)
{
    cairo_save(cr);
    SetSourceArgb(cr, argb);
    Platform().Fonts().PaintText(cr, text, font.Request(), origin, IFontEngine::kNoWrap);
    cairo_restore(cr);
}

SIZE MeasureString(cairo_t* cr, const std::string& text, const CSkinFont& font)
{
    return Platform().Fonts().MeasureText(cr, text, font.Request(), IFontEngine::kNoWrap);
}

}  // namespace velmoor
