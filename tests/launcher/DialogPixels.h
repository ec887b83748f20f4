#pragma once
#include <cstdint>
#include <string>

#include <cairo.h>

#include "platform/CWnd.h"
#include "support/CSkinFont.h"
#include "support/CSkinImage.h"
#include "support/SkinDraw.h"
#include "ui/launcher/DialogSkin.h"

namespace velmoor::test {

// An ARGB32 picture owned for one check.
class Picture {
public:
    Picture(int width, int height) : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}
    ~Picture() { cairo_surface_destroy(m_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_surface_t* Surface() const { return m_surface; }

    std::uint32_t At(int x, int y) const
    {
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    }

    // Pixels of `area` that differ between the two pictures.
    int Mismatches(const Picture& other, const RECT& area) const
    {
        int bad = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                bad += At(x, y) != other.At(x, y) ? 1 : 0;
        }
        return bad;
    }

    // The window's WM_PAINT, as the backend asks for it, into this picture.
    void PaintOf(CWnd& wnd)
    {
        cairo_t* cr = cairo_create(m_surface);
        wnd.SendMsg(WM_PAINT, reinterpret_cast<WPARAM>(cr), 0);
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }

    // Copies `other` and lets `draw` paint over the copy.
    template <typename Draw>
    void CopyAndDraw(const Picture& other, Draw draw)
    {
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_source_surface(cr, other.Surface(), 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }

private:
    cairo_surface_t* m_surface;
};

// The pixel of a skin image.
inline std::uint32_t ImagePixel(int imageId, int x, int y)
{
    CSkinImage image;
    LoadPngImage(imageId, image);
    cairo_surface_flush(image.Surface());
    const unsigned char* data = cairo_image_surface_get_data(image.Surface());
    const int stride = cairo_image_surface_get_stride(image.Surface());
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
}

// Pixels of `button` in `painted` that differ from frame `frame` of the skin image `imageId`, a
// strip of `frames` frames stacked, drawn at the button's top-left over what `under` paints (the
// window beneath the button). The frame is cut at the strip's own frame height, so a button that
// draws more rows than a frame has shows the next frame's rows as mismatches.
template <typename Under>
int StackedFrameMismatches(const Picture& painted, const RECT& button, int imageId, int frame, int frames, Under under)
{
    CSkinImage image;
    LoadPngImage(imageId, image);
    const int frameHeight = image.Height() / frames;
    Picture expected(cairo_image_surface_get_width(painted.Surface()), cairo_image_surface_get_height(painted.Surface()));
    expected.CopyAndDraw(painted, [&](cairo_t* cr) {
        cairo_rectangle(cr, button.left, button.top, RectWidth(button), RectHeight(button));
        cairo_clip(cr);
        under(cr);
        cairo_rectangle(cr, button.left, button.top, image.Width(), frameHeight);
        cairo_clip(cr);
        cairo_set_source_surface(cr, image.Surface(), button.left, button.top - frame * frameHeight);
        cairo_paint(cr);
    });
    return painted.Mismatches(expected, button);
}

}  // namespace velmoor::test
