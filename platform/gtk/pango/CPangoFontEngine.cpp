/*
 * Measures and draws text through Pango on a caller's cairo context, and asks fontconfig whether a
 * family is installed. LayoutOf builds a fresh layout for each call from a FontRequest: the font
 * description, an optional language hint and the wrapping. MeasureText and PaintText both use it,
 * so a size measured with given arguments and context matches what is painted with the same ones.
 */
#include "platform/gtk/pango/CPangoFontEngine.h"

#include <memory>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace velmoor {

namespace {

// The language Pango chooses glyphs and stand-in faces by, for a character-set hint.
constexpr const char* kChineseLanguage = "zh-cn";

// The deleters release each Pango object when its holder leaves scope, on every return path.
struct LayoutUnref {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutUnref>;

struct DescriptionFree {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using DescriptionPtr = std::unique_ptr<PangoFontDescription, DescriptionFree>;

struct AttributesUnref {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
using AttributesPtr = std::unique_ptr<PangoAttrList, AttributesUnref>;

// The size is absolute, pixelSize times PANGO_SCALE in Pango units, so 12 px becomes 12288 and no
// display resolution scales it; any weight or slant other than bold or italic maps to normal.
DescriptionPtr DescriptionOf(const FontRequest& font)
{
    DescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), font.face.c_str());
    pango_font_description_set_absolute_size(description.get(), font.pixelSize * PANGO_SCALE);
    pango_font_description_set_weight(description.get(),
                                      font.weight == FontWeight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(),
                                     font.slant == FontSlant::Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

LayoutPtr LayoutOf(cairo_t* cr, const std::string& text, const FontRequest& font, int wrapWidth)
{
    LayoutPtr layout(pango_cairo_create_layout(cr));
    const DescriptionPtr description = DescriptionOf(font);
    pango_layout_set_font_description(layout.get(), description.get());
    // The hint tags all the text with a language, which steers Pango's choice of glyphs and
    // substitute faces; the layout takes its own reference to the list, so the local one may be
    // released.
    if (font.charSet == FontCharSet::ChineseGb2312) {
        const AttributesPtr attributes(pango_attr_list_new());
        pango_attr_list_insert(attributes.get(), pango_attr_language_new(pango_language_from_string(kChineseLanguage)));
        pango_layout_set_attributes(layout.get(), attributes.get());
    }
    // Wrapping applies only above kNoWrap: 200 px becomes 200 * 1024 = 204800 Pango units,
    // breaking at words, or between characters where a word is longer than the line.
    if (wrapWidth > IFontEngine::kNoWrap) {
        pango_layout_set_width(layout.get(), wrapWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    return layout;
}

}  // namespace

bool CPangoFontEngine::IsFaceAvailable(const std::string& face)
{
    // Lists the installed fonts whose family matches face in the current fontconfig configuration;
    // one match is enough.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

SIZE CPangoFontEngine::MeasureText(cairo_t* cr, const std::string& text, const FontRequest& font, int wrapWidth)
{
    const LayoutPtr layout = LayoutOf(cr, text, font, wrapWidth);
    SIZE size{};
    // The size of the layout's logical extents in whole pixels, wrapped lines included.
    pango_layout_get_pixel_size(layout.get(), &size.cx, &size.cy);
    return size;
}

void CPangoFontEngine::PaintText(cairo_t* cr, const std::string& text, const FontRequest& font, POINT origin,
                                 int wrapWidth)
{
    const LayoutPtr layout = LayoutOf(cr, text, font, wrapWidth);
    // The origin is the layout's top-left corner, not a baseline.
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout.get());
}

}  // namespace velmoor
