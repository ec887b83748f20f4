/*
 * Decodes PNG bytes in memory with a loader fixed to the png type, so bytes of any other format
 * fail.
 */
#include "platform/gtk/PngPixbuf.h"

namespace velmoor {

GdkPixbuf* PixbufFromPng(const std::vector<unsigned char>& png)
{
    if (png.empty())
        return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr)
        return nullptr;
    GdkPixbuf* pixbuf = nullptr;
    if (gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
        // The loader owns this pixbuf; the extra reference keeps it alive past the loader's unref
        // below.
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        if (pixbuf)
            g_object_ref(pixbuf);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return pixbuf;
}

}  // namespace velmoor
