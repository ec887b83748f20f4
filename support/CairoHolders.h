/*
 * Gives each of three cairo object types a unique_ptr holder whose deleter calls the matching
 * cairo destroy function, so the object is released once, when its holder goes.
 */
#pragma once
#include <memory>

#include <cairo.h>

namespace velmoor {

// Owners of cairo objects: each goes when its holder does.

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
