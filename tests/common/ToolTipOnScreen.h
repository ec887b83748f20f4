#pragma once
#include <string>

#include "platform/CToolTipWnd.h"
#include "tests/fake/CFakePlatform.h"

namespace velmoor {

// Whether `wnd`'s tool tip is on the screen: its own window, shown by the backend.
inline bool ToolTipOnScreen(const CWnd& wnd)
{
    const CToolTipWnd* tip = wnd.ToolTip();
    return tip != nullptr && tip->IsWindow() && CFakePlatform::NativeOf(*tip)->GetState().visible;
}

// The text the tool tip shows last ("" before any).
inline std::string ToolTipText(const CWnd& wnd)
{
    return wnd.ToolTip() != nullptr ? wnd.ToolTip()->Text() : std::string();
}

}  // namespace velmoor
