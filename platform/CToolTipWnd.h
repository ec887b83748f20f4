#pragma once
#include <string>

#include "platform/CWnd.h"

namespace velmoor {

// The small text window a window shows under the pointer to name what is there. The framework
// draws it itself, so every backend shows the same one: a pop-up of its owner that never takes
// the focus and leaves the screen with it.
class CToolTipWnd : public CWnd {
public:
    // Shows `text` just below `screenPoint`, creating the window over `owner` the first time.
    void Show(CWnd& owner, const std::string& text, POINT screenPoint);
    void Hide();
    bool IsShown() const { return IsWindowVisible() != FALSE; }
    const std::string& Text() const { return m_text; }

protected:
    void OnPaint(cairo_t* cr) override;

private:
    SIZE MeasureText() const;

    std::string m_text;
};

}  // namespace velmoor
