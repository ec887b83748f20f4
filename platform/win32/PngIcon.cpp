/*
 * Turns PNG bytes into a Windows icon: cairo decodes them from memory, an RGB24 picture is
 * repainted as ARGB32, and the pixels are copied unpremultiplied into a 32-bit top-down DIB
 * section. That bitmap and an all-zero mask make the icon, and the holders free both bitmaps when
 * IconFromPng returns.
 */
#include "platform/win32/PngIcon.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace velmoor {

namespace {

struct PngReader {
    std::span<const unsigned char> rest;
};

// cairo's read callback hands out the next `length` bytes and advances the span; asking past the
// end fails the read.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<PngReader*>(closure);
    if (length > reader->rest.size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->rest.data(), length);
    reader->rest = reader->rest.subspan(length);
    return CAIRO_STATUS_SUCCESS;
}

SurfaceHolder DecodePng(std::span<const unsigned char> png)
{
    PngReader reader{png};
    SurfaceHolder surface(cairo_image_surface_create_from_png_stream(ReadPng, &reader));
    // A failed decode gives an error surface rather than null, so its status is what tells.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    if (cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32)
        return surface;
    // Pictures without alpha come as RGB24 (the fourth byte undefined): draw them opaque.
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    // Painting onto a fresh ARGB32 surface leaves alpha 255 wherever the RGB24 picture covers.
    SurfaceHolder argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    const ContextHolder cr(cairo_create(argb.get()));
    cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
    cairo_paint(cr.get());
    return argb;
}

// cairo keeps colours multiplied by their alpha; an icon's colour bitmap has them straight.
std::uint32_t Unpremultiplied(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    // Alpha 0 would divide by zero, and at 255 straight and premultiplied colours are the same.
    if (alpha == 0 || alpha == 255)
        return pixel;
    // Adding alpha/2 rounds to the nearest: at alpha 128 a stored 64 gives (64*255+64)/128 = 128.
    const auto channel = [&](int shift) { return (((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha; };
    return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace

IconHolder IconFromPng(std::span<const unsigned char> png)
{
    const SurfaceHolder picture = DecodePng(png);
    if (!picture)
        return nullptr;
    cairo_surface_flush(picture.get());
    const int width = cairo_image_surface_get_width(picture.get());
    const int height = cairo_image_surface_get_height(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    const unsigned char* pixels = cairo_image_surface_get_data(picture.get());

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as cairo's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const BitmapHolder colour(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!colour || bits == nullptr)
        return nullptr;
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        // cairo's rows are `stride` bytes apart, which may be more than width*4, while the DIB's
        // 32-bit rows are packed at `width` pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            out[static_cast<std::ptrdiff_t>(y) * width + x] = Unpremultiplied(row[x]);
    }
    // The alpha of the colour bitmap decides; the mask only has to exist.
    constexpr int kMaskRowAlignBits = 16;
    // Monochrome bitmap rows are padded to 16 bits: width 20 takes (20+15)/16 = 2 words, 4 bytes a
    // row.
    const std::vector<unsigned char> zeros(static_cast<std::size_t>((width + kMaskRowAlignBits - 1) / kMaskRowAlignBits * 2) * height);
    const BitmapHolder mask(::CreateBitmap(width, height, 1, 1, zeros.data()));
    if (!mask)
        return nullptr;
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmColor = colour.get();
    icon.hbmMask = mask.get();
    // Null when the system cannot build the icon.
    return IconHolder(::CreateIconIndirect(&icon));
}

}  // namespace velmoor
