#pragma once
#include <memory>
#include <type_traits>

#include <cairo.h>

#include "platform/WinTypes.h"

namespace velmoor {

// Owners of the Windows and cairo objects the backend makes: each goes when its holder does.

struct WindowDestroyer {
    void operator()(HWND window) const { ::DestroyWindow(window); }
};
using WindowHolder = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct IconDestroyer {
    void operator()(HICON icon) const { ::DestroyIcon(icon); }
};
using IconHolder = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

struct MenuDestroyer {
    void operator()(HMENU menu) const { ::DestroyMenu(menu); }
};
using MenuHolder = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;

// Any GDI object: bitmaps, fonts.
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
using BitmapHolder = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using FontHolder = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

struct SurfaceDestroyer {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfaceHolder = std::unique_ptr<cairo_surface_t, SurfaceDestroyer>;

struct ContextDestroyer {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using ContextHolder = std::unique_ptr<cairo_t, ContextDestroyer>;

struct FontFaceDestroyer {
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using FontFaceHolder = std::unique_ptr<cairo_font_face_t, FontFaceDestroyer>;

}  // namespace velmoor
