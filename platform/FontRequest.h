#pragma once
#include <string>

namespace velmoor {

enum class FontWeight { Regular, Bold };
enum class FontSlant { Upright, Italic };

// The script a text is written in, as a hint for the system's choice of glyphs: Windows takes a
// face's Chinese glyphs, or a Chinese stand-in for a missing face, only when asked for GB2312;
// elsewhere it names the text's language.
enum class FontCharSet { Default, ChineseGb2312 };

// A font as the program asks for it, in the terms every system's font engine understands: a face
// name, the em height in pixels, weight, slant and the character-set hint. A missing face is
// replaced by whatever the system chooses for it.
struct FontRequest {
    std::string face;
    int pixelSize = 0;
    FontWeight weight = FontWeight::Regular;
    FontSlant slant = FontSlant::Upright;
    FontCharSet charSet = FontCharSet::Default;

    bool operator==(const FontRequest&) const = default;
};

}  // namespace velmoor
