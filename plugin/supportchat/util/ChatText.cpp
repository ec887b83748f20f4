#include "util/ChatText.h"

#include "support/PercentEncode.h"
#include "support/PortalAddress.h"
#include "support/TextCoding.h"
#include "system/ChineseCodePage.h"

#include <cstdlib>

namespace velmoor::chat {

namespace {

constexpr size_t kMaxLink = 2048;
constexpr size_t kMaxToken = 64;
constexpr size_t kMaxCounterDigits = 15;
constexpr unsigned char kLeadLow = 0x81, kLeadHigh = 0xFE, kDigitLow = 0x30, kDigitHigh = 0x39;
constexpr unsigned char kTrailLow = 0x40, kTrailHigh = 0xFE, kNeverTrail = 0x7F;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr size_t kTwoByteForm = 2, kFourByteForm = 4;

bool InRange(std::string_view text, size_t i, unsigned char low, unsigned char high)
{
    return i < text.size() && static_cast<unsigned char>(text[i]) >= low && static_cast<unsigned char>(text[i]) <= high;
}

bool IsTrail(std::string_view text, size_t i)
{
    return InRange(text, i, kTrailLow, kTrailHigh) && static_cast<unsigned char>(text[i]) != kNeverTrail;
}

// The length of the complete multi-byte form `text` starts with (a lead and a trail, or a lead,
// a digit, a lead and a digit); 0 when there is none.
size_t NarrowFormLength(std::string_view text)
{
    if (!InRange(text, 0, kLeadLow, kLeadHigh))
        return 0;
    if (IsTrail(text, 1))
        return kTwoByteForm;
    const bool fourByteForm =
        InRange(text, 1, kDigitLow, kDigitHigh) && InRange(text, 2, kLeadLow, kLeadHigh) && InRange(text, 3, kDigitLow, kDigitHigh);
    return fourByteForm ? kFourByteForm : 0;
}

// How many bytes one U+FFFD stands for where decoding failed: the longest start of a GB18030
// form there (a two-byte form is a lead and a trail; a four-byte one alternates leads and
// digits), at least the one byte.
size_t IllFormedNarrowLength(std::string_view text)
{
    if (!InRange(text, 0, kLeadLow, kLeadHigh))
        return 1;
    if (!InRange(text, 1, kDigitLow, kDigitHigh))
        return IsTrail(text, 1) ? 2 : 1;
    if (!InRange(text, 2, kLeadLow, kLeadHigh))
        return 2;
    return InRange(text, 3, kDigitLow, kDigitHigh) ? 4 : 3;
}

// Decodes the text at once when the system can; otherwise form by form, each form it cannot
// decode (and each byte that starts none) replaced as the program's UTF-8 decoding does.
std::string GbkToUtf8(std::string_view text)
{
    if (std::optional<std::string> whole = DecodeChineseCodePage(text))
        return *whole;
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (static_cast<unsigned char>(rest[0]) < kFirstNonAscii) {
            out += rest[0];  // the code page's single bytes are ASCII's
            ++i;
            continue;
        }
        const size_t form = NarrowFormLength(rest);
        if (form > 0) {
            if (const std::optional<std::string> decoded = DecodeChineseCodePage(rest.substr(0, form))) {
                out += *decoded;
                i += form;
                continue;
            }
        }
        AppendUtf8(out, kReplacementCharacter);
        i += IllFormedNarrowLength(rest);
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool IsUtf8(std::string_view text)
{
    return IsValidUtf8(text);
}

std::string NarrowToUtf8(const char* text)
{
    if (!text)
        return {};
    const std::string_view view(text);
    return IsUtf8(view) ? std::string(view) : GbkToUtf8(view);
}

std::optional<std::vector<std::string>> ParseReply(std::string_view body, size_t count)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view line = body.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    if (lines.empty() || lines.front() != "ok" || lines.size() - 1 < count)
        return std::nullopt;
    lines.erase(lines.begin());
    return lines;
}

bool IsUsableLink(std::string_view link)
{
    if (link.size() > kMaxLink || !(StartsWith(link, "http://") || StartsWith(link, "https://")))
        return false;
    const size_t afterScheme = link.find("://") + 3;
    if (afterScheme >= link.size() || link[afterScheme] == '/')
        return false;
    for (const char c : link) {
        if (c <= ' ' || c >= 0x7F)
            return false;
    }
    return true;
}

bool IsUsableToken(std::string_view token)
{
    if (token.empty() || token.size() > kMaxToken)
        return false;
    for (const char c : token) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!ok)
            return false;
    }
    return true;
}

std::optional<long long> ParseCounter(std::string_view text)
{
    if (text.empty() || text.size() > kMaxCounterDigits)
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string BuildQuery(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string query;
    for (const auto& [key, value] : pairs) {
        if (!query.empty())
            query += '&';
        query += key;
        query += '=';
        query += PercentEncode(value, IsNotUnreserved);
    }
    return query;
}

std::string ServiceOrigin(const std::string& host)
{
    const std::string builtIn = PortalOrigin(PortalSite::Service);
    std::string origin = builtIn;
    if (!host.empty()) {
        const bool hasScheme = StartsWith(host, "http://") || StartsWith(host, "https://");
        // ApplyPortalOverride checks that a text is a usable origin; an unusable one leaves the
        // built-in site in place.
        origin = ApplyPortalOverride(builtIn, hasScheme ? host : "https://" + host);
    }
    const char* portal = std::getenv("VELMOOR_PORTAL");
    return ApplyPortalOverride(origin, portal ? portal : "");
}

}  // namespace velmoor::chat
