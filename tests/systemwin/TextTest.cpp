/*
 * Checks three kinds of Windows text handling. Chinese code-page bytes decode to UTF-8 all or
 * nothing, and UTF-8 converts to the system's narrow code page. A proxy for an address is chosen
 * from the user's proxy list and bypass list.
 */
#include <gtest/gtest.h>

#include "system/ChineseCodePage.h"
#include "system/NarrowText.h"
#include "system/win32/ProxyList.h"

namespace velmoor::test {
namespace {

TEST(WinChineseCodePage, DecodesWholeTextOrNothing)
{
    EXPECT_EQ(DecodeChineseCodePage("\xd3\xce\xcf\xb7 ok"), "游戏 ok");
    EXPECT_EQ(DecodeChineseCodePage(""), "");
    // A multibyte sequence cut at the end makes the whole decode fail instead of returning the
    // readable prefix.
    EXPECT_EQ(DecodeChineseCodePage("\xd3\xce\xcf"), std::nullopt) << "cut off at the end";
    EXPECT_EQ(DecodeChineseCodePage("\xff\xff"), std::nullopt) << "no such sequence";
}

TEST(WinNarrowText, AsciiStaysAndTheRestBecomesTheCodePagesOwn)
{
    EXPECT_EQ(ToSystemNarrowText("plain 123"), "plain 123");
    EXPECT_EQ(ToSystemNarrowText(""), "");
    // Non-ASCII text only has to come out non-empty, since its bytes depend on the machine's code
    // page.
    EXPECT_FALSE(ToSystemNarrowText("游戏").empty());
}

TEST(WinProxyList, TheUsersSettingsChooseAProxyPerAddress)
{
    const struct {
        const char* what;
        const char* url;
        const char* proxies;
        const char* bypass;
        const char* expected;
    } cases[] = {
        {"one for all", "https://log.orvel.com/r", "proxy:8080", "", "http://proxy:8080"},
        {"by scheme", "https://a.com/", "http=h:80;https=s:443", "", "http://s:443"},
        {"scheme missing: direct", "https://a.com/", "http=h:80", "", "direct://"},
        {"generic after the scheme's", "http://a.com/", "ftp=f:21 g:3128", "", "http://g:3128"},
        {"SOCKS is version 4", "http://a.com/", "socks=s:1080", "", "socks4://s:1080"},
        {"own scheme kept", "http://a.com/", "https://p:443", "", "https://p:443"},
        {"nothing set", "http://a.com/", "", "", "direct://"},
        {"local bypass", "http://intranet/x", "p:1", "<local>", "direct://"},
        {"local bypass, dotted host", "http://a.com/", "p:1", "<local>", "http://p:1"},
        {"wildcard bypass", "http://WWW.Orvel.com:81/", "p:1", "*.orvel.com;x", "direct://"},
        {"loopback always direct", "http://127.0.0.1:8080/", "p:1", "", "direct://"},
        {"IPv6 loopback", "http://[::1]:80/", "p:1", "", "direct://"},
        {"user in the address", "http://u:pw@localhost/", "p:1", "", "direct://"},
    };
    // Each case expects exactly one entry. An https address takes the "https=" entry. A scheme
    // missing from a per-scheme list goes direct, unless a generic entry follows. "<local>"
    // bypasses only hosts without a dot, and loopback addresses go direct with no bypass set.
    for (const auto& c : cases)
        EXPECT_EQ(ProxiesFromSettings(c.url, c.proxies, c.bypass), std::vector<std::string>{c.expected}) << c.what;
}

}  // namespace
}  // namespace velmoor::test
