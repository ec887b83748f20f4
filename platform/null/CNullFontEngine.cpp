/*
 * Measures every text as zero by zero, whatever the font or wrap.
 */
#include "platform/null/CNullFontEngine.h"

namespace velmoor {

SIZE CNullFontEngine::MeasureText(cairo_t*, const std::string&, const FontRequest&, int)
{
    return {0, 0};
}

}  // namespace velmoor
