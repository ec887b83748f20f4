#pragma once
#include <cstdint>
#include <string>

#include <cairo.h>

#include "platform/CWnd.h"

namespace velmoor {

class CSkinFont;

// Pieces the launcher's small skinned dialogs share.

// Places `dialog` at the centre of its owner when the owner is on the screen, else at the centre
// of the screen (a dialog opened from the tray over a hidden launcher).
void CenterOverOwner(CWnd& dialog);

// Text in a layout rectangle with the default format: it starts at the rectangle's top-left
// corner, wraps at its width and is clipped to it.
void DrawLayoutString(cairo_t* cr, const std::string& text, const CSkinFont& font, const RECT& layout,
                      std::uint32_t argb);

}  // namespace velmoor
