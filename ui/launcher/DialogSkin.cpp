/*
 * Two helpers for the launcher's skinned dialogs: one centres a dialog's window over its owner or
 * over the screen, the other paints clipped, wrapped text with cairo.
 */
#include "ui/launcher/DialogSkin.h"

#include "support/CSkinFont.h"
#include "support/SkinDraw.h"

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
    RECT r{};
    dialog.GetWindowRect(r);
    // Centring keeps the dialog's size, and an odd difference rounds toward the top-left: a
    // 301-wide dialog in a 400-wide area starts at left + 49.
    dialog.MoveWindow(area.left + (RectWidth(area) - RectWidth(r)) / 2, area.top + (RectHeight(area) - RectHeight(r)) / 2,
                      RectWidth(r), RectHeight(r), FALSE);
}

void DrawLayoutString(cairo_t* cr, const std::string& text, const CSkinFont& font, const RECT& layout,
                      std::uint32_t argb)
{
    cairo_save(cr);
    cairo_rectangle(cr, layout.left, layout.top, RectWidth(layout), RectHeight(layout));
    cairo_clip(cr);
    SetSourceArgb(cr, argb);
    Platform().Fonts().PaintText(cr, text, font.Request(), {layout.left, layout.top}, RectWidth(layout));
    cairo_restore(cr);
}

}  // namespace velmoor
