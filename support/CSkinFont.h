#pragma once
#include <memory>
#include <string>

#include "platform/FontRequest.h"

namespace velmoor {

enum class FontStyle { Regular, Bold };

// A font of the skin in pixel units. The skin's captions are Chinese, so its fonts ask for
// Chinese glyphs unless told otherwise.
class CSkinFont {
public:
    CSkinFont(const std::string& family, int pixelSize, FontStyle style,
              FontCharSet charSet = FontCharSet::ChineseGb2312);

    const FontRequest& Request() const { return m_request; }
    const std::string& Family() const { return m_request.face; }
    int PixelSize() const { return m_request.pixelSize; }
    // True when the window's preferred family was missing and "宋体" stands in, one pixel larger.
    bool IsFallback() const { return m_fallback; }
    void MarkFallback() { m_fallback = true; }

private:
    FontRequest m_request;
    bool m_fallback = false;
};

// "微软雅黑" at `size` pixels; when the system does not have it, "宋体" at size + 1.
std::unique_ptr<CSkinFont> CreateSkinFont(int size, FontStyle style);
// The same choice with the family's presence given (IsPreferredSkinFamilyInstalled()).
std::unique_ptr<CSkinFont> CreateSkinFont(int size, FontStyle style, bool preferredInstalled);
// Whether the system has "微软雅黑" (the platform's font engine answers); asked once per process.
bool IsPreferredSkinFamilyInstalled();

}  // namespace velmoor
