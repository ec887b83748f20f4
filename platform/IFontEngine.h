#pragma once
#include <string>

#include <cairo.h>

#include "platform/FontRequest.h"
#include "platform/WinTypes.h"

namespace velmoor {

// Text drawing as the backend's font system does it. Text is UTF-8; it is laid out from its
// top-left corner, on one line, or wrapped at `wrapWidth` pixels (between words first, inside a
// word too long for a line) when that is above kNoWrap. UI thread only.
class IFontEngine {
public:
    static constexpr int kNoWrap = 0;

    virtual ~IFontEngine() = default;

    // Whether the system really has `face` (not a stand-in it would choose for it).
    virtual bool IsFaceAvailable(const std::string& face) = 0;
    // The pixel size the text takes when drawn into `cr` (its logical extent: the lines' advance
    // and height, not the ink).
    virtual SIZE MeasureText(cairo_t* cr, const std::string& text, const FontRequest& font, int wrapWidth) = 0;
    // Draws the text into `cr` with `cr`'s current source (the caller's colour) and clip.
    virtual void PaintText(cairo_t* cr, const std::string& text, const FontRequest& font, POINT origin, int wrapWidth) = 0;
};

}  // namespace velmoor
