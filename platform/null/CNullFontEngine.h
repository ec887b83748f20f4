#pragma once
#include "platform/IFontEngine.h"

namespace velmoor {

// Fonts where nothing is drawn: no face is installed and text takes no room.
class CNullFontEngine : public IFontEngine {
public:
    bool IsFaceAvailable(const std::string& face) override { return false; }
    SIZE MeasureText(cairo_t* cr, const std::string& text, const FontRequest& font, int wrapWidth) override;
    void PaintText(cairo_t* cr, const std::string& text, const FontRequest& font, POINT origin, int wrapWidth) override {}
};

}  // namespace velmoor
