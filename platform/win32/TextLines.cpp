/*
 * Splits text at its line feeds, dropping a carriage return before each, and when a width is given
 * wraps each paragraph. Wrapping measures the growing line with the caller's `advance` after each
 * character and, once it is too wide, cuts at the last break opportunity: after a space, or before
 * or after an ideographic character.
 */
#include "platform/win32/TextLines.h"

namespace velmoor {

namespace {

// The length of the UTF-8 sequence starting with `lead`.
std::size_t SequenceLength(unsigned char lead)
{
    // Continuation bytes (0x80 to 0xBF) count as 1.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

char32_t CodePointAt(std::string_view text, std::size_t at, std::size_t length)
{
    // Indexed by sequence length, index 0 unused: 0xC3 0xA9 gives (0xC3 & 0x1F) << 6 | 0x29 =
    // 0xE9.
    static constexpr unsigned char kLeadMasks[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(text[at]) & kLeadMasks[length];
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

// Chinese, Japanese and Korean characters and their punctuation: a line may break on either
// side of each.
bool IsIdeographic(char32_t code)
{
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF) || (code >= 0x20000 && code <= 0x3FFFF);
}

std::string_view WithoutTrailingSpaces(std::string_view line)
{
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    return line;
}

void WrapParagraph(std::string_view paragraph, int wrapWidth, const std::function<double(std::string_view)>& advance,
                   std::vector<std::string>& lines)
{
    std::size_t start = 0;
    std::size_t lastBreak = 0;  // 0: no break opportunity on the line yet
    bool previousIdeographic = false;
    std::size_t at = 0;
    while (at < paragraph.size()) {
        // A sequence cut short by the paragraph's end is clipped so nothing past it is read.
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(paragraph[at])), paragraph.size() - at);
        const char32_t code = CodePointAt(paragraph, at, length);
        const bool ideographic = IsIdeographic(code);
        // A break before an ideograph and before whatever follows one; none at the line's own
        // start.
        if ((ideographic || previousIdeographic) && at > start)
            lastBreak = at;
        const std::size_t end = at + length;
        // Trailing spaces are not measured, and a space never starts a cut; `at > start` keeps at
        // least one character on every line.
        if (at > start && advance(WithoutTrailingSpaces(paragraph.substr(start, end - start))) > wrapWidth && code != ' ') {
            // Between words when the line has a break, else inside the word.
            const std::size_t cut = lastBreak > start ? lastBreak : at;
            lines.emplace_back(WithoutTrailingSpaces(paragraph.substr(start, cut - start)));
            start = cut;
            // The next line starts past the spaces at the cut.
            while (start < paragraph.size() && paragraph[start] == ' ')
                ++start;
            lastBreak = 0;
            previousIdeographic = false;
            at = start;
            continue;
        }
        if (code == ' ')
            lastBreak = end;
        previousIdeographic = ideographic;
        at = end;
    }
    // An empty paragraph still gives one empty line, so "a\n" yields "a" and "".
    lines.emplace_back(WithoutTrailingSpaces(paragraph.substr(start)));
}

}  // namespace

std::vector<std::string> TextLines(std::string_view text, int wrapWidth, const std::function<double(std::string_view)>& advance)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t feed = text.find('\n', start);
        std::string_view paragraph = text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        if (wrapWidth > 0)
            WrapParagraph(paragraph, wrapWidth, advance, lines);
        else
            lines.emplace_back(paragraph);
        if (feed == std::string_view::npos)
            return lines;
        start = feed + 1;
    }
}

}  // namespace velmoor
