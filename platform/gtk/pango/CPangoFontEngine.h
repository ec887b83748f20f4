#pragma once
#include "platform/IFontEngine.h"

namespace velmoor {

// The font engine of the Linux backends: Pango on cairo, with fontconfig telling which faces are
// installed. The GTK backend draws with it, and so does the tests' fake, so that the tests'
// pixels are the program's real text.
class CPangoFontEngine : public IFontEngine {
public:
    bool IsFaceAvailable(const std::string& face) override;
    SIZE MeasureText(cairo_t* cr, const std::string& text, const FontRequest& font, int wrapWidth) override;
    void PaintText(cairo_t* cr, const std::string& text, const FontRequest& font, POINT origin, int wrapWidth) override;
};

}  // namespace velmoor
