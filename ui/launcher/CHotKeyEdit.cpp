#include "ui/launcher/CHotKeyEdit.h"

#include <algorithm>

#include <pango/pangocairo.h>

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

CHotKeyEdit::CHotKeyEdit() : m_font(std::make_unique<CSkinFont>("Arial", kFontPixels, FontStyle::Regular)) {}

CHotKeyEdit::~CHotKeyEdit() = default;

void CHotKeyEdit::Draw(cairo_t* cr) const
{
    if (!IsCreated())
        return;
    const RECT& r = Rect();
    FillSolid(cr, r, kFieldColour);
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, m_font->Description());
    const std::string text = DisplayText();
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    const int top = r.top + (r.Height() - height) / 2;
    // A name longer than the field scrolls so that its end and the caret stay in view.
    const int left = std::min(r.left + kTextInset, r.right - kTextInset - kCaretRoom - width);
    cairo_set_source_rgb(cr, kTextGrey, kTextGrey, kTextGrey);
    cairo_move_to(cr, left, top);
    pango_cairo_show_layout(cr, layout);
    // The caret stands after the key's name, where the next key press goes.
    const double caretX = left + width + 1.5;
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, caretX, top + 1);
    cairo_line_to(cr, caretX, top + height - 1);
    cairo_stroke(cr);
    g_object_unref(layout);
    cairo_restore(cr);
}

}  // namespace velmoor
