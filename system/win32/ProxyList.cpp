/*
 * Turns Windows' manual proxy and bypass lists into one proxy URL for an address.
 * ProxiesFromSettings takes the host via HostOfUrl and sends loopback and bypassed hosts direct.
 * It then keeps the first proxy entry for the URL's scheme, the first without a kind and the first
 * socks entry, and returns one of them in that order of preference. Hosts and kinds are matched
 * without regard to ASCII case only.
 */
#include "system/win32/ProxyList.h"

#include <string_view>

namespace velmoor {

namespace {

constexpr std::string_view kDirect = "direct://";
constexpr std::string_view kSchemeEnd = "://";
// The list separators Windows' settings dialog and its readers take.
constexpr std::string_view kListSeparators = "; \t\r\n";

char LowerAscii(char c)
{
    // Only A to Z are folded; every other byte, UTF-8 included, is kept.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = LowerAscii(c);
    return lower;
}

std::vector<std::string> SplitList(const std::string& list)
{
    std::vector<std::string> items;
    std::size_t at = 0;
    // Runs of separators give no empty items: "a;; b" gives "a" and "b". When `end` is npos,
    // substr takes the rest and the loop ends.
    while ((at = list.find_first_not_of(kListSeparators, at)) != std::string::npos) {
        const std::size_t end = list.find_first_of(kListSeparators, at);
        items.push_back(list.substr(at, end - at));
        at = end;
    }
    return items;
}

std::string SchemeOfUrl(const std::string& url)
{
    const auto end = url.find(kSchemeEnd);
    return end == std::string::npos ? std::string() : Lower(url.substr(0, end));
}

// `pattern` with "*" for any run of characters, matched without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view text)
{
    if (pattern.empty())
        return text.empty();
    if (pattern[0] == '*') {
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (WildcardMatch(pattern.substr(1), text.substr(skip)))
                return true;
        }
        return false;
    }
    return !text.empty() && LowerAscii(pattern[0]) == LowerAscii(text[0])
        && WildcardMatch(pattern.substr(1), text.substr(1));
}

bool IsLoopback(const std::string& host)
{
    // These are textual tests, so any host whose text starts with "127." counts as loopback.
    return host == "localhost" || host.starts_with("127.") || host == "::1";
}

bool Bypassed(const std::string& host, const std::string& bypassList)
{
    for (std::string entry : SplitList(bypassList)) {
        if (entry == "<local>") {
            // "<local>" covers only hosts with neither a dot nor a colon, which leaves out dotted
            // names and IPv6 addresses.
            if (host.find('.') == std::string::npos && host.find(':') == std::string::npos)
                return true;
            continue;
        }
        if (const auto scheme = entry.find(kSchemeEnd); scheme != std::string::npos)
            entry.erase(0, scheme + kSchemeEnd.size());
        if (WildcardMatch(entry, host))
            return true;
    }
    return false;
}

// "host:port" as a proxy address of `scheme`, unless it names its own.
std::string AsProxy(const std::string& entry, std::string_view scheme)
{
    if (entry.find(kSchemeEnd) != std::string::npos)
        return entry;
    return std::string(scheme) + std::string(kSchemeEnd) + entry;
}

}  // namespace

std::string HostOfUrl(const std::string& url)
{
    const auto schemeEnd = url.find(kSchemeEnd);
    if (schemeEnd == std::string::npos)
        return {};
    const std::size_t start = schemeEnd + kSchemeEnd.size();
    // The authority ends at the first "/", "?" or "#". When there is none, npos minus start is a
    // huge count that substr clamps to the string's end.
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // rfind drops everything up to the last "@", so user info containing "@" goes entirely.
    if (const auto at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    // "[::1]:8080" gives "::1". An unclosed bracket gives "".
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        return close == std::string::npos ? std::string() : Lower(authority.substr(1, close - 1));
    }
    // "Example.COM:80" gives "example.com".
    return Lower(authority.substr(0, authority.find(':')));
}

std::vector<std::string> ProxiesFromSettings(const std::string& url, const std::string& proxyList,
                                             const std::string& bypassList)
{
    const std::string host = HostOfUrl(url);
    if (host.empty() || IsLoopback(host) || Bypassed(host, bypassList))
        return {std::string(kDirect)};
    const std::string scheme = SchemeOfUrl(url);
    std::string forScheme, forAll, socks;
    for (const std::string& entry : SplitList(proxyList)) {
        // "http=a:1" has kind "http", while an entry without "=" serves every scheme. Among
        // duplicates, only the first of each kind is kept.
        const auto equals = entry.find('=');
        if (equals == std::string::npos) {
            if (forAll.empty())
                forAll = entry;
            continue;
        }
        const std::string kind = Lower(entry.substr(0, equals));
        const std::string address = entry.substr(equals + 1);
        if (kind == scheme && forScheme.empty())
            forScheme = address;
        else if (kind == "socks" && socks.empty())
            socks = address;
    }
    // A proxy for the scheme first, then one for every scheme; Windows speaks SOCKS version 4.
    if (!forScheme.empty())
        return {AsProxy(forScheme, "http")};
    if (!forAll.empty())
        return {AsProxy(forAll, "http")};
    if (!socks.empty())
        return {AsProxy(socks, "socks4")};
    return {std::string(kDirect)};
}

}  // namespace velmoor
