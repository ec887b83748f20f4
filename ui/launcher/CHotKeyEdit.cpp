#include "ui/launcher/CHotKeyEdit.h"

#include <algorithm>

#include "platform/CPlatform.h"
#include "support/SkinDraw.h"

namespace velmoor {

namespace {

// "Arial" at 10 points, at the 96 pixels per inch the dialog is laid out for.
constexpr int kFontPixels = 13;
constexpr int kTextInset = 2;
constexpr int kCaretRoom = 2;
constexpr std::uint32_t kFieldColour = 0xFFFFFFFF;
constexpr double kTextGrey = 0.0;

}  // namespace

// Key names are Latin letters and digits.
CHotKeyEdit::CHotKeyEdit()
    : m_font(std::make_unique<CSkinFont>("Arial", kFontPixels, FontStyle::Regular, FontCharSet::Default))
{
}

CHotKeyEdit::~CHotKeyEdit() = default;

void CHotKeyEdit::Draw(cairo_t* cr) const
{
    if (!IsCreated())
        return;
    const RECT& r = Rect();
    FillSolid(cr, r, kFieldColour);
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, RectWidth(r), RectHeight(r));
    cairo_clip(cr);
    IFontEngine& fonts = Platform().Fonts();
    const std::string text = DisplayText();
    const SIZE extent = fonts.MeasureText(cr, text, m_font->Request(), IFontEngine::kNoWrap);
    const int width = extent.cx;
    const int height = extent.cy;
    const int top = r.top + (RectHeight(r) - height) / 2;
    // A name longer than the field scrolls so that its end and the caret stay in view.
    const int left = std::min(r.left + kTextInset, r.right - kTextInset - kCaretRoom - width);
    cairo_set_source_rgb(cr, kTextGrey, kTextGrey, kTextGrey);
    fonts.PaintText(cr, text, m_font->Request(), {left, top}, IFontEngine::kNoWrap);
    // The caret stands after the key's name, where the next key press goes.
    const double caretX = left + width + 1.5;
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, caretX, top + 1);
    cairo_line_to(cr, caretX, top + height - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace velmoor
