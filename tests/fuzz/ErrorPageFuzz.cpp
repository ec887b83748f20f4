// The error page's text from a failed address: the server's name is a piece of the address, and
// nothing of the address or the retry link becomes markup of the page.
#include <algorithm>
#include <string>

#include "FuzzInput.h"
#include "support/TextUtils.h"
#include "web/ErrorPage.h"

using namespace velmoor::fuzz;

namespace {

constexpr unsigned char kKinds = static_cast<unsigned char>(velmoor::LoadFailure::Other) + 1;

std::size_t Markup(const std::string& page)
{
    return static_cast<std::size_t>(std::count_if(page.begin(), page.end(), [](char c) { return c == '<' || c == '"'; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const auto kind = static_cast<velmoor::LoadFailure>(input.Byte() % kKinds);
    const std::string retry = input.Field();
    const std::string url = input.Rest();

    const std::string host = velmoor::HostOf(url);
    Check(url.find(host) != std::string::npos, "the server's name is taken from the address");
    if (velmoor::IsValidUtf8(url))
        Check(velmoor::IsValidUtf8(host), "a well-formed address gives a well-formed name");

    const velmoor::LoadFailureReport report{url, kind, 503};
    const std::string plain = velmoor::ErrorPageHtml({"http://x/", kind, 503}, "velmoor-retry:x", 2);
    Check(Markup(velmoor::ErrorPageHtml(report, retry, 2)) == Markup(plain), "no markup from the address or the link");
    return 0;
}
