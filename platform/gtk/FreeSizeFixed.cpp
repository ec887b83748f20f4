/*
 * Registers a GtkFixed subtype whose size requests keep GtkFixed's natural size but report a
 * minimum of zero in both directions.
 */
#include "platform/gtk/FreeSizeFixed.h"

namespace velmoor {

namespace {

struct FreeSizeFixed {
    GtkFixed parent;
};
struct FreeSizeFixedClass {
    GtkFixedClass parent;
};

// Defines free_size_fixed_get_type and free_size_fixed_parent_class, which the measurers below
// call into.
G_DEFINE_TYPE(FreeSizeFixed, free_size_fixed, GTK_TYPE_FIXED)

void PreferredWidth(GtkWidget* widget, gint* minimum, gint* natural)
{
    // The parent's measurement still fills in the natural size; only the minimum is dropped
    // afterwards.
    GTK_WIDGET_CLASS(free_size_fixed_parent_class)->get_preferred_width(widget, minimum, natural);
    *minimum = 0;
}

void PreferredHeight(GtkWidget* widget, gint* minimum, gint* natural)
{
    GTK_WIDGET_CLASS(free_size_fixed_parent_class)->get_preferred_height(widget, minimum, natural);
    *minimum = 0;
}

void free_size_fixed_class_init(FreeSizeFixedClass* type)
{
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(type);
    widget->get_preferred_width = PreferredWidth;
    widget->get_preferred_height = PreferredHeight;
}

void free_size_fixed_init(FreeSizeFixed*) {}

}  // namespace

GtkWidget* FreeSizeFixedNew()
{
    return GTK_WIDGET(g_object_new(free_size_fixed_get_type(), nullptr));
}

}  // namespace velmoor
