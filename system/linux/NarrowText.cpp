/*
 * Converts UTF-8 to the current locale's character set, putting "?" for each character it cannot
 * represent. If conversion fails altogether, the UTF-8 text is returned unchanged.
 */
#include "system/NarrowText.h"

#include <langinfo.h>

#include <memory>

#include <glib.h>

namespace velmoor {

namespace {

struct GFreeText {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFreeText>;

}  // namespace

std::string ToSystemNarrowText(const std::string& utf8Text)
{
    const char* codeset = nl_langinfo(CODESET);
    gsize written = 0;
    const GText narrow(g_convert_with_fallback(utf8Text.data(), static_cast<gssize>(utf8Text.size()), codeset,
                                               "UTF-8", "?", nullptr, &written, nullptr));
    if (!narrow)
        return utf8Text;
    return std::string(narrow.get(), written);
}

}  // namespace velmoor
