#include "web/ErrorPage.h"

#include <string>

#include <gtest/gtest.h>

namespace velmoor::test {
namespace {

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST(ErrorPage, TheServersNameComesFromTheAddress)
{
    struct Case {
        const char* url;
        const char* host;
    };
    for (const Case c : {Case{"https://web.orvel.com/game/s/wdAccess/?name=tavu", "web.orvel.com"},
                         Case{"http://127.0.0.1:8765/", "127.0.0.1"},
                         Case{"http://player:secret@pay.orvel.com:81/x", "pay.orvel.com"},
                         Case{"http://[::1]:8080/", "[::1]"},
                         Case{"http://host.example?x=1", "host.example"},
                         Case{"http://host.example#top", "host.example"},
                         Case{"http://a.example/b@c.example/", "a.example"},
                         Case{"http://[::1/", ""},
                         Case{"about:blank", ""},
                         Case{"", ""}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HostOf(c.url), c.host);
    }
}

TEST(ErrorPage, AddressTextCannotBecomeMarkup)
{
    const LoadFailureReport report{"http://<script>alert(1)</script>/\"x", LoadFailure::ConnectionRefused};
    const std::string page = ErrorPageHtml(report, "velmoor-retry:\"><img src=x>", 2);
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;"), std::string::npos) << "the name shows as text";
}

TEST(ErrorPage, ASecureConnectionFailureOffersOnlyToRetry)
{
    const LoadFailureReport report{"https://web.orvel.com/", LoadFailure::Tls};
    const std::string page = ErrorPageHtml(report, "velmoor-retry:1234", 2);
    EXPECT_EQ(Count(page, "<a "), 1u);
    EXPECT_EQ(Count(page, "href="), 1u);
    EXPECT_NE(page.find("href=\"velmoor-retry:1234\""), std::string::npos);
    EXPECT_NE(page.find(">重试</a>"), std::string::npos);
}

}  // namespace
}  // namespace velmoor::test
