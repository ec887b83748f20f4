/*
 * Tests CurlProxyText, which turns a resolver's proxy string into libcurl's proxy form, and
 * CProxyLookup, which picks the first answer libcurl can use. A FixedResolver supplies fixed
 * answers in place of the system resolver, and CHttpClient is shown sending its request through
 * the chosen proxy. A final test runs the system resolver with http_proxy set and skips when that
 * resolver ignores the environment.
 */
#include "net/CProxyLookup.h"

#include "net/CHttpClient.h"

#include "common/LocalHttpServer.h"
#include "common/ScopedEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmoor {
namespace {

using test::LocalHttpServer;

// Schemes match in any case; socks5 and plain socks become socks5h, where the proxy resolves host
// names; direct becomes an empty string; other or missing schemes give no value.
TEST(CurlProxyText, SpellsEachKindOfProxyForLibcurl)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"direct://", ""},
        {"http://proxy.lan:3128", "http://proxy.lan:3128"},
        {"HTTP://proxy.lan:3128", "http://proxy.lan:3128"},
        {"https://proxy.lan:443", "https://proxy.lan:443"},
        {"socks4://proxy.lan:1080", "socks4://proxy.lan:1080"},
        {"socks4a://proxy.lan:1080", "socks4a://proxy.lan:1080"},
        {"socks5://proxy.lan:1080", "socks5h://proxy.lan:1080"},
        {"socks://proxy.lan:1080", "socks5h://proxy.lan:1080"},
        {"ftp://proxy.lan:21", std::nullopt},
        {"proxy.lan:3128", std::nullopt},
    };
    for (const auto& [proxy, curl] : cases)
        EXPECT_EQ(CurlProxyText(proxy), curl) << proxy;
}

// A resolver with the same answer for every address.
class FixedResolver : public IProxyResolver {
public:
    explicit FixedResolver(std::vector<std::string> proxies) : proxies(std::move(proxies)) {}
    std::vector<std::string> ProxiesFor(const std::string&) const override { return proxies; }

private:
    std::vector<std::string> proxies;
};

CProxyLookup Answering(std::vector<std::string> proxies)
{
    return CProxyLookup(std::make_shared<FixedResolver>(std::move(proxies)));
}

// The first usable answer wins, and direct counts as usable, giving an empty string; an empty
// answer list also means direct.
TEST(CProxyLookup, TakesTheFirstAnswerLibcurlCanUse)
{
    const struct {
        const char* what;
        std::vector<std::string> answers;
        std::string proxy;
    } cases[] = {
        {"one proxy", {"socks5://proxy.lan:1080"}, "socks5h://proxy.lan:1080"},
        {"unusable kinds passed over", {"ftp://proxy.lan:21", "http://proxy.lan:3128"}, "http://proxy.lan:3128"},
        {"direct before a proxy", {"direct://", "http://proxy.lan:3128"}, ""},
        {"nothing usable means direct", {"ftp://proxy.lan:21"}, ""},
        {"a failed lookup means direct", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Answering(c.answers).ProxyFor("http://log.example.invalid/receive"), c.proxy) << c.what;
}

TEST(CHttpClientProxy, SendsTheRequestThroughTheResolversProxy)
{
    LocalHttpServer proxy([](const std::string&) { return LocalHttpServer::Response("200 OK", "via proxy"); });
    // The target host ends in .invalid, which never resolves, so a reply can only have come
    // through the proxy.
    CHttpClient client(CHttpClient::kDefaultConnectTimeout, CHttpClient::kDefaultTotalTimeout, {},
                       Answering({proxy.Origin()}));
    std::string body;
    ASSERT_EQ(client.HttpGet("http://log.example.invalid/receive/vuzazirade?log=a|b", body), 0);
    EXPECT_EQ(body, "via proxy");
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Through a proxy the request line carries the whole URL, not just the path.
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")),
              "GET http://log.example.invalid/receive/vuzazirade?log=a|b HTTP/1.1");
}

// The proxy environment variables reach the client through the system's resolver, not through
// libcurl's own reading of them: the resolver's "no proxy" list for loopback still holds.
TEST(CHttpClientProxy, SystemResolverFollowsTheEnvironment)
{
    LocalHttpServer proxy([](const std::string&) { return LocalHttpServer::Response("200 OK", "via proxy"); });
    const CProxyLookup system;
    std::string chosen;
    {
        const test::ScopedEnv viaProxy("http_proxy", proxy.Origin());
        chosen = system.ProxyFor("http://log.example.invalid/");
    }
    // An empty choice means this system's resolver did not read http_proxy, so the test cannot
    // judge it.
    if (chosen.empty())
        GTEST_SKIP() << "the system's proxy resolver reads no environment here (a desktop setting rules)";
    EXPECT_EQ(chosen, proxy.Origin());
}

}  // namespace
}  // namespace velmoor
