/*
 * Tracks visible, minimised and maximised state from show commands. Keeps its own copy of the last
 * layered picture, which the destructor releases.
 */
#include "tests/fake/CFakeWindow.h"

namespace velmoor {

CFakeWindow::~CFakeWindow()
{
    if (m_layered)
        cairo_surface_destroy(m_layered);
}

void CFakeWindow::Show(int showCommand)
{
    ++m_showCalls;
    m_lastShow = showCommand;
    switch (showCommand) {
    case SW_HIDE: m_visible = false; break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: m_visible = true; m_iconic = true; break;
    case SW_MAXIMIZE: m_visible = true; m_iconic = false; m_zoomed = true; break;
    case SW_RESTORE:
        m_visible = true;
        // SW_RESTORE undoes one step. Maximise, minimise, restore leaves the window maximised; a
        // second restore makes it normal size.
        if (m_iconic)
            m_iconic = false;
        else
            m_zoomed = false;
        break;
    default: m_visible = true; break;
    }
}

void CFakeWindow::UpdateLayered(cairo_surface_t* argb32)
{
    // Keep a copy: the caller may draw into its surface again before a test looks.
    const int w = cairo_image_surface_get_width(argb32);
    const int h = cairo_image_surface_get_height(argb32);
    // The copy is reallocated only when the size changes. The SOURCE operator replaces its pixels,
    // alpha included, instead of blending over the previous picture.
    if (!m_layered || cairo_image_surface_get_width(m_layered) != w || cairo_image_surface_get_height(m_layered) != h) {
        if (m_layered)
            cairo_surface_destroy(m_layered);
        m_layered = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    cairo_t* cr = cairo_create(m_layered);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, argb32, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m_layered);
    ++m_layeredUpdates;
}

}  // namespace velmoor
