#include "ui/launcher/DialogSkin.h"

#include <pango/pangocairo.h>

#include "support/CSkinFont.h"

namespace velmoor {

void CenterOverOwner(CWnd& dialog)
{
    RECT area{0, 0, 0, 0};
    const CWnd* owner = CWnd::FromHandle(dialog.GetOwner());
    if (owner != nullptr && owner->IsWindowVisible() && !owner->IsIconic()) {
        owner->GetWindowRect(area);
    } else {
        const SIZE screen = Platform().ScreenSize();
        area = {0, 0, screen.cx, screen.cy};
    }
    RECT r;
    dialog.GetWindowRect(r);
    dialog.MoveWindow(area.left + (area.Width() - r.Width()) / 2, area.top + (area.Height() - r.Height()) / 2,
                      r.Width(), r.Height(), FALSE);
}

void DrawLayoutString(cairo_t* cr, const std::string& text, const CSkinFont& font, const RECT& layout,
                      std::uint32_t argb)
{
    cairo_save(cr);
    cairo_rectangle(cr, layout.left, layout.top, layout.Width(), layout.Height());
    cairo_clip(cr);
    PangoLayout* pango = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(pango, font.Description());
    pango_layout_set_width(pango, layout.Width() * PANGO_SCALE);
    pango_layout_set_wrap(pango, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(pango, text.c_str(), static_cast<int>(text.size()));
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          ((argb >> 24) & 0xFF) / 255.0);
    cairo_move_to(cr, layout.left, layout.top);
    pango_cairo_show_layout(cr, pango);
    g_object_unref(pango);
    cairo_restore(cr);
}

}  // namespace velmoor
