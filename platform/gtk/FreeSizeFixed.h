#pragma once
#include <gtk/gtk.h>

namespace velmoor {

// A GtkFixed that asks for no minimum size. A plain GtkFixed passes its children's sizes up as
// its own minimum, so a window holding a web view could grow by a border drag but never shrink
// below the view's last size; the program lays its children out itself on every resize.
GtkWidget* FreeSizeFixedNew();

}  // namespace velmoor
