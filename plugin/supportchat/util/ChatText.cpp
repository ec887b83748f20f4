#include "util/ChatText.h"

#include "support/PercentEncode.h"
#include "support/PortalAddress.h"
#include "support/TextCoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>

namespace velmoor::chat {

namespace {

constexpr size_t kMaxLink = 2048;
constexpr size_t kMaxToken = 64;
constexpr size_t kMaxCounterDigits = 15;
// GB18030 decodes every GBK sequence and is what glibc's iconv offers for the code page.
constexpr const char* kNarrowCodePage = "GB18030";

bool InRange(std::string_view text, size_t i, unsigned char low, unsigned char high)
{
    return i < text.size() && static_cast<unsigned char>(text[i]) >= low && static_cast<unsigned char>(text[i]) <= high;
}

// How many bytes one U+FFFD stands for where the converter stopped: the longest start of a
// GB18030 form there (a two-byte form is a lead and a trail; a four-byte one alternates leads
// and digits), at least the one byte.
size_t IllFormedNarrowLength(std::string_view text)
{
    constexpr unsigned char kLeadLow = 0x81, kLeadHigh = 0xFE, kDigitLow = 0x30, kDigitHigh = 0x39;
    constexpr unsigned char kTrailLow = 0x40, kTrailHigh = 0xFE, kNeverTrail = 0x7F;
    if (!InRange(text, 0, kLeadLow, kLeadHigh))
        return 1;
    if (!InRange(text, 1, kDigitLow, kDigitHigh))
        return (InRange(text, 1, kTrailLow, kTrailHigh) && static_cast<unsigned char>(text[1]) != kNeverTrail) ? 2 : 1;
    if (!InRange(text, 2, kLeadLow, kLeadHigh))
        return 2;
    return InRange(text, 3, kDigitLow, kDigitHigh) ? 4 : 3;
}

// Converts what iconv can and replaces what it cannot as the program's UTF-8 decoding does.
std::string GbkToUtf8(std::string_view text)
{
    iconv_t cd = iconv_open("UTF-8", kNarrowCodePage);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return RepairUtf8(text);  // no GBK converter: at least nothing ill-formed goes on
    std::string out;
    std::string in(text);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // An invalid or cut-off sequence: one replacement for it, then go on after it.
        AppendUtf8(out, kReplacementCharacter);
        const size_t skipped = IllFormedNarrowLength(std::string_view(inPtr, inLeft));
        inPtr += skipped;
        inLeft -= skipped;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(cd);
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
