/*
 * Tests the chat text helpers: decoding narrow strings that may be UTF-8 or GBK, strict UTF-8
 * checks, parsing "ok" replies, checks on links, tokens and counters, query encoding, and the
 * choice of service origin from the caller's host, the build's default site and the VELMOOR_PORTAL
 * variable.
 */
#include "common/ScopedEnv.h"
#include "util/ChatText.h"

#include <gtest/gtest.h>

namespace velmoor::chat {
namespace {

// A four-byte GB18030 form, as the system decodes it: Linux's converter knows GB18030; Windows'
// code page 936 is GBK, which has no such forms, so each is replaced as one character.
#ifdef _WIN32
const std::string kFourByteForm = "\uFFFD";
#else
// 81 30 81 30 is the first four-byte GB18030 form and decodes to U+0080.
const std::string kFourByteForm = "\u0080";
#endif

TEST(ChatText, NarrowStringsBecomeUtf8)
{
    const struct {
        const char* what;
        const char* in;
        std::string out;
    } cases[] = {
        {"null", nullptr, ""},
        {"ASCII", "DOZeroz", "DOZeroz"},
        {"UTF-8 stays", "咨询-龙脊要塞", "咨询-龙脊要塞"},
        {"GBK is converted", "\xD7\xC9\xD1\xAF-", "咨询-"},
        {"GBK cut in the middle", "\xD7\xC9\xD1", "咨\uFFFD"},
        {"bytes of neither", "a\x80" "b\xFF", "a\uFFFD" "b\uFFFD"},
        {"lead without a trail", "\xD7 x", "\uFFFD x"},
        {"four-byte form cut short", "\x81\x30\x81", "\uFFFD"},
        {"four-byte form", "\x81\x30\x81\x30", kFourByteForm},
        {"four-byte form beyond Unicode", "\x84\x31\xA5\x30x", "\uFFFDx"},
        {"forms after a bad byte still decode", "\xD7 \xD7\xC9\x81\x30\x81\x30", "\uFFFD \u54A8" + kFourByteForm},
    };
    // A null pointer gives an empty string. Each byte that decodes neither way becomes one U+FFFD,
    // and decoding goes on after it, as the last row shows.
    for (const auto& c : cases)
        EXPECT_EQ(NarrowToUtf8(c.in), c.out) << c.what;
}

TEST(ChatText, Utf8CheckRejectsOverlongAndSurrogateForms)
{
    EXPECT_TRUE(IsUtf8("x\xF0\x9F\x98\x80"));
    for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8"})
        EXPECT_FALSE(IsUtf8(bad)) << bad;
}

TEST(ChatText, RepliesNeedOkAndTheirValues)
{
    using Values = std::optional<std::vector<std::string>>;
    // A reply must begin with a lowercase "ok" line followed by at least `count` value lines. CR
    // before LF is dropped, and a last value without a newline still counts. With count 2,
    // "ok\n3\n" fails because only one value follows.
    const struct {
        std::string body;
        size_t count;
        Values values;
    } cases[] = {
        {"ok\n", 0, std::vector<std::string>{}},
        {"ok\r\nabc\r\n", 1, std::vector<std::string>{"abc"}},
        {"ok\n3\nhttp://h/x", 2, std::vector<std::string>{"3", "http://h/x"}},
        {"ok\n3\n", 2, std::nullopt},
        {"OK\nabc\n", 1, std::nullopt},
        {"error\nunknown\n", 1, std::nullopt},
        {"", 0, std::nullopt},
        {"<html>ok</html>", 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseReply(c.body, c.count), c.values) << c.body;
}

TEST(ChatText, OnlyPlainWebAddressesAreLinks)
{
    // A usable link needs http or https and a host. Whitespace, control bytes, non-ASCII bytes and
    // the 4096-character path all make it unusable.
    for (const char* good : {"http://127.0.0.1:8765/chat/?t=ab12", "https://kf.orvel.com/chat/?t=x"})
        EXPECT_TRUE(IsUsableLink(good)) << good;
    const std::string tooLong = "http://h/" + std::string(4096, 'a');
    for (const std::string& bad : {std::string("javascript:alert(1)"), std::string("file:///etc/passwd"),
                                   std::string("http://"), std::string("http:///x"), std::string("http://h/a b"),
                                   std::string("http://h/\n"), std::string("http://h/\xE4\xB8\xAD"), tooLong})
        EXPECT_FALSE(IsUsableLink(bad)) << bad;
    EXPECT_TRUE(IsUsableToken("a1B2"));
    // Tokens are letters and digits only; an empty token, a hyphen or 65 characters are refused.
    for (const std::string& bad : {std::string(""), std::string("a-b"), std::string(65, 'a')})
        EXPECT_FALSE(IsUsableToken(bad)) << bad;
    EXPECT_EQ(ParseCounter("42"), 42);
    // Only plain decimal digits are a counter; a sign, an exponent or an over-long number give
    // none.
    for (const char* bad : {"", "-1", "1e3", "9999999999999999"})
        EXPECT_EQ(ParseCounter(bad), std::nullopt) << bad;
}

TEST(ChatText, QueryValuesArePercentEncoded)
{
    // Values are percent-encoded byte by byte. Space becomes %20, & becomes %26, = becomes %3D,
    // and each UTF-8 byte of 咨询 is escaped, while "-" stays as it is.
    EXPECT_EQ(BuildQuery({{"t", "a b&c=d"}, {"title", "咨询-"}}), "t=a%20b%26c%3Dd&title=%E5%92%A8%E8%AF%A2-");
}

TEST(ChatText, ServiceOriginFromCallerBuildAndEnvironment)
{
    const struct {
        const char* what;
        std::string host;
        std::optional<std::string> portal;
        std::string origin;
    } cases[] = {
        {"origin given", "http://10.1.2.3:81", std::nullopt, "http://10.1.2.3:81"},
        {"bare host", "kf.example.com:8443", std::nullopt, "https://kf.example.com:8443"},
        {"nothing given", "", std::nullopt, VELMOOR_SERVICE_SITE},
        {"unusable host", "kf example/x", std::nullopt, VELMOOR_SERVICE_SITE},
        {"environment wins", "http://10.1.2.3:81", "http://127.0.0.1:8765/", "http://127.0.0.1:8765"},
        {"unusable environment", "http://10.1.2.3:81", "ftp://x", "http://10.1.2.3:81"},
    };
    for (const auto& c : cases) {
        velmoor::test::ScopedEnv portal("VELMOOR_PORTAL", c.portal);
        EXPECT_EQ(ServiceOrigin(c.host), c.origin) << c.what;
    }
}

}  // namespace
}  // namespace velmoor::chat
