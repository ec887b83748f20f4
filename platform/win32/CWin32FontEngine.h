#pragma once
#include <map>
#include <string>
#include <tuple>

#include "platform/IFontEngine.h"
#include "platform/win32/Win32Handles.h"

namespace velmoor {

// The system's fonts through GDI's font mapper and cairo's Windows fonts. A Chinese text asks
// for the GB2312 character set, so a Chinese face (or the mapper's Chinese stand-in) draws it
// instead of empty boxes.
class CWin32FontEngine : public IFontEngine {
public:
    CWin32FontEngine();

    bool IsFaceAvailable(const std::string& face) override;
    SIZE MeasureText(cairo_t* cr, const std::string& text, const FontRequest& font, int wrapWidth) override;
    void PaintText(cairo_t* cr, const std::string& text, const FontRequest& font, POINT origin, int wrapWidth) override;

private:
    // Selects the font into `cr`; false when the system has none for the request.
    bool UseFont(cairo_t* cr, const FontRequest& font);

    using FaceKey = std::tuple<std::string, FontWeight, FontSlant, FontCharSet>;
    std::map<FaceKey, FontFaceHolder> m_faces;
};

}  // namespace velmoor
