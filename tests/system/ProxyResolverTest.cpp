/*
 * Checks that CGioProxyResolver passes on GIO's answer, using a simple resolver with one SOCKS
 * proxy and localhost excluded.
 */
#include "system/linux/CGioProxyResolver.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>

namespace velmoor {
namespace {

TEST(CGioProxyResolver, AnswersWhatGioSays)
{
    const gchar* ignored[] = {"localhost", nullptr};
    // The deleter drops the resolver's reference at scope end, and being declared first keeps it
    // alive longer than the wrapper below.
    const std::unique_ptr<GProxyResolver, void (*)(gpointer)> simple(
        g_simple_proxy_resolver_new("socks5://proxy.lan:1080", const_cast<gchar**>(ignored)), g_object_unref);
    const CGioProxyResolver resolver(simple.get());
    EXPECT_EQ(resolver.ProxiesFor("http://log.example.invalid/receive"),
              std::vector<std::string>{"socks5://proxy.lan:1080"});
    EXPECT_EQ(resolver.ProxiesFor("https://localhost/"), std::vector<std::string>{"direct://"});
}

}  // namespace
}  // namespace velmoor
