#pragma once
#include <memory>

#include <cairo.h>

#include "platform/CHotKeyCtrl.h"
#include "support/CSkinFont.h"

namespace velmoor {

// The boss-key dialog's entry field: the hot-key field with the control font ("Arial", 10 pt)
// and the look of an entry field: dark text on white with a caret after it.
class CHotKeyEdit : public CHotKeyCtrl {
public:
    CHotKeyEdit();
    ~CHotKeyEdit() override;

    void Draw(cairo_t* cr) const;

private:
    std::unique_ptr<CSkinFont> m_font;
};

}  // namespace velmoor
