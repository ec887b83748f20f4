/*
 * Feeds a table of addresses to the fake platform's OpenUrl, checks which are accepted, and checks
 * that the backend's record holds exactly the accepted ones in table order. In this table only
 * http and https followed by two slashes pass, in any letter case; a leading space, a newline or
 * DEL, other schemes, and empty or cut-short text are all refused.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

// The backend only ever sees what the platform's front lets through.
TEST(OpenUrl, OnlyWebAddressesReachTheBackend)
{
    CFakePlatform& platform = CFakePlatform::InstallNew();
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"http://portal.example/forum", true},
        {"https://pay.example/?a=1&b=2", true},
        {"HTTPS://pay.example/", true},
        {"Http://x.example/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.example", false},
        {"ftp://x.example/", false},
        {"httpx://x.example/", false},
        {"http:/x.example/", false},
        {" http://x.example/", false},
        {"http://x.example/\n--help", false},
        {"http://x.example/\x7F", false},
        {"", false},
        {"http", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(platform.OpenUrl(c.url), c.opened) << c.url;
        if (c.opened)
            expected.push_back(c.url);
    }
    // A refused address must leave no trace in the backend's list, so the list must equal the
    // accepted ones alone.
    EXPECT_EQ(platform.OpenedUrls(), expected);
}

}  // namespace
}  // namespace velmoor
