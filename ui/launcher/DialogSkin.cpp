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
    SetSourceArgb(cr, argb);
    Platform().Fonts().PaintText(cr, text, font.Request(), {layout.left, layout.top}, layout.Width());
    cairo_restore(cr);
}

}  // namespace velmoor
