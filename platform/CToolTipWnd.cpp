/*
 * Shows one line of text in a borderless pop-up just below a screen point and paints it itself.
 * Show measures the text on a throwaway 1x1 surface with the same font and no-wrap flag that
 * OnPaint uses, so the window's size matches what is drawn. It then adds padding and border on
 * each side. The window is created on the first Show, and later calls reuse it, retitling and
 * moving it.
 */
#include "platform/CToolTipWnd.h"

#include "support/CairoHolders.h"

namespace velmoor {

namespace {

constexpr int kBelowPointer = 20;  // clear of the pointer's own picture
constexpr int kPaddingX = 4;
constexpr int kPaddingY = 2;
constexpr int kBorder = 1;
constexpr double kBackground[] = {1.0, 1.0, 0.88};  // the pale yellow tool tips are known by
constexpr double kBorderGrey = 0.46;

const FontRequest& ToolTipFont()
{
    static const FontRequest font{"Sans", 12};
    return font;
}

}  // namespace

SIZE CToolTipWnd::MeasureText() const
{
    // Measuring needs a context but draws nothing: the smallest surface does.
    const SurfaceHolder surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    const ContextHolder cr(cairo_create(surface.get()));
    return Platform().Fonts().MeasureText(cr.get(), m_text, ToolTipFont(), IFontEngine::kNoWrap);
}

void CToolTipWnd::Show(CWnd& owner, const std::string& text, POINT screenPoint)
{
    m_text = text;
    const SIZE textSize = MeasureText();
    // Padding and border count on both sides: text measuring 100 by 14 gives a window 110 by 20.
    const int width = textSize.cx + 2 * (kPaddingX + kBorder);
    const int height = textSize.cy + 2 * (kPaddingY + kBorder);
    const int x = screenPoint.x;
    const int y = screenPoint.y + kBelowPointer;
    if (!IsWindow() &&
        !CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, text, WS_POPUP, {x, y, x + width, y + height}, owner.GetSafeHwnd(), 0))
        return;
    SetWindowTitle(text);
    MoveWindow(x, y, width, height);
    ShowWindow(SW_SHOW);
}

void CToolTipWnd::Hide()
{
    if (IsWindow())
        ShowWindow(SW_HIDE);
}

void CToolTipWnd::OnPaint(cairo_t* cr)
{
    RECT client{};
    GetClientRect(client);
    // Grey over the whole client area, then the background inset by kBorder, leaves a one-pixel
    // grey frame around the text.
    cairo_set_source_rgb(cr, kBorderGrey, kBorderGrey, kBorderGrey);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, kBackground[0], kBackground[1], kBackground[2]);
    cairo_rectangle(cr, kBorder, kBorder, RectWidth(client) - 2 * kBorder, RectHeight(client) - 2 * kBorder);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    Platform().Fonts().PaintText(cr, m_text, ToolTipFont(), {kBorder + kPaddingX, kBorder + kPaddingY}, IFontEngine::kNoWrap);
}

}  // namespace velmoor
