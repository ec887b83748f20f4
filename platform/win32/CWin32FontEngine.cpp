#include "platform/win32/CWin32FontEngine.h"

#include <cairo-win32.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

#include "platform/win32/TextLines.h"
#include "support/TextCoding.h"
#include "platform/win32/WideText.h"

namespace velmoor {

namespace {

// LOGFONTW's face field, with its terminating zero.
constexpr std::size_t kFaceNameRoom = LF_FACESIZE;

bool FillFaceName(const std::string& face, wchar_t (&field)[LF_FACESIZE])
{
    const std::wstring wide = WideFromUtf8(face);
    if (wide.size() >= kFaceNameRoom)
        return false;
    std::wmemcpy(field, wide.c_str(), wide.size() + 1);
    return true;
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

// Text cairo can show: ill-formed UTF-8 would put the context into an error state for good.
std::string WellFormed(const std::string& text)
{
    return Utf16ToUtf8(Utf8ToUtf16(text));
}

struct Layout {
    std::vector<std::string> lines;
    double lineHeight = 0;
    double ascent = 0;
};

Layout LayOut(cairo_t* cr, const std::string& text, int wrapWidth)
{
    Layout layout;
    cairo_font_extents_t font{};
    cairo_font_extents(cr, &font);
    layout.ascent = font.ascent;
    layout.lineHeight = std::ceil(font.ascent + font.descent);
    layout.lines = TextLines(WellFormed(text), wrapWidth, [cr](std::string_view line) {
        const std::string piece(line);
        cairo_text_extents_t extents{};
        cairo_text_extents(cr, piece.c_str(), &extents);
        return extents.x_advance;
    });
    return layout;
}

}  // namespace

CWin32FontEngine::CWin32FontEngine()
{
    // cairo linked statically makes its locks on its first surface, not when loaded; a font face
    // made before any surface would take a lock that does not exist yet and wait forever.
    cairo_surface_destroy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
}

bool CWin32FontEngine::IsFaceAvailable(const std::string& face)
{
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    if (face.empty() || !FillFaceName(face, query.lfFaceName))
        return false;
    // Only the families of that name are listed, never the mapper's stand-in for it.
    const HDC screen = ::GetDC(nullptr);
    bool found = false;
    ::EnumFontFamiliesExW(screen, &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

bool CWin32FontEngine::UseFont(cairo_t* cr, const FontRequest& font)
{
    const FaceKey key{font.face, font.weight, font.slant, font.charSet};
    auto it = m_faces.find(key);
    if (it == m_faces.end()) {
        LOGFONTW request{};
        request.lfHeight = -std::max(1, font.pixelSize);  // negative: the em height, not the cell's
        request.lfWeight = font.weight == FontWeight::Bold ? FW_BOLD : FW_NORMAL;
        request.lfItalic = font.slant == FontSlant::Italic ? TRUE : FALSE;
        request.lfCharSet = font.charSet == FontCharSet::ChineseGb2312 ? GB2312_CHARSET : DEFAULT_CHARSET;
        request.lfOutPrecision = OUT_TT_PRECIS;
        request.lfQuality = ANTIALIASED_QUALITY;
        // A face name too long for the system leaves the choice to the mapper.
        FillFaceName(font.face, request.lfFaceName);
        FontFaceHolder face(cairo_win32_font_face_create_for_logfontw(&request));
        if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS)
            return false;
        it = m_faces.emplace(key, std::move(face)).first;
    }
    cairo_set_font_face(cr, it->second.get());
    cairo_set_font_size(cr, std::max(1, font.pixelSize));
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

SIZE CWin32FontEngine::MeasureText(cairo_t* cr, const std::string& text, const FontRequest& font, int wrapWidth)
{
    cairo_save(cr);
    SIZE size{};
    if (UseFont(cr, font)) {
        const Layout layout = LayOut(cr, text, wrapWidth);
        double widest = 0;
        for (const std::string& line : layout.lines) {
            cairo_text_extents_t extents{};
            cairo_text_extents(cr, line.c_str(), &extents);
            widest = std::max(widest, extents.x_advance);
        }
        size.cx = static_cast<int>(std::ceil(widest));
        size.cy = static_cast<int>(layout.lineHeight * static_cast<double>(layout.lines.size()));
    }
    cairo_restore(cr);
    return size;
}

void CWin32FontEngine::PaintText(cairo_t* cr, const std::string& text, const FontRequest& font, POINT origin, int wrapWidth)
{
    cairo_save(cr);
    if (UseFont(cr, font)) {
        const Layout layout = LayOut(cr, text, wrapWidth);
        double top = origin.y;
        for (const std::string& line : layout.lines) {
            cairo_move_to(cr, origin.x, top + layout.ascent);
            cairo_show_text(cr, line.c_str());
            top += layout.lineHeight;
        }
    }
    cairo_restore(cr);
}

}  // namespace velmoor
