/*
 * Chooses the skin's font. When the platform reports the preferred family installed, that family
 * is used at the requested size; otherwise the fallback family is used one pixel larger and marked
 * as fallback. CSkinFont turns the style into a weight and always asks for upright glyphs.
 */
#include "support/CSkinFont.h"

#include "platform/CPlatform.h"

namespace velmoor {

namespace {

constexpr const char* kPreferredFamily = "微软雅黑";
constexpr const char* kFallbackFamily = "宋体";
// The fallback's glyphs are smaller at the same size: one pixel more keeps the captions' height.
constexpr int kFallbackExtraPixels = 1;

}  // namespace

CSkinFont::CSkinFont(const std::string& family, int pixelSize, FontStyle style, FontCharSet charSet)
    : m_request{family, pixelSize, style == FontStyle::Bold ? FontWeight::Bold : FontWeight::Regular,
                FontSlant::Upright, charSet}
{
}

bool IsPreferredSkinFamilyInstalled()
{
    // A function-local static: only the first call asks the platform, so a font installed later in
    // the run is not noticed.
    static const bool installed = Platform().Fonts().IsFaceAvailable(kPreferredFamily);
    return installed;
}

std::unique_ptr<CSkinFont> CreateSkinFont(int size, FontStyle style)
{
    return CreateSkinFont(size, style, IsPreferredSkinFamilyInstalled());
}

std::unique_ptr<CSkinFont> CreateSkinFont(int size, FontStyle style, bool preferredInstalled)
{
    if (preferredInstalled)
        return std::make_unique<CSkinFont>(kPreferredFamily, size, style);
    // A requested size of 12 gives the fallback family at 13 pixels.
    auto font = std::make_unique<CSkinFont>(kFallbackFamily, size + kFallbackExtraPixels, style);
    font->MarkFallback();
    return font;
}

}  // namespace velmoor
