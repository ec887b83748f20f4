#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingCallbacks.h"
#include "tests/fake/CFakePlatform.h"
#include "web/CWebHost.h"

namespace velmoor::test {
namespace {

constexpr UINT kControlId = 77;
constexpr const char* kPage = "https://web.orvel.com/game/s/wdAccess/?name=tavu";
constexpr std::int64_t kSecond = 1000;

class HostWindow : public CWnd {
public:
    bool Create() { return CreateEx(0, "host", WS_POPUP, {0, 0, 480, 300}, kNoWindow, 0); }
};

// The window's side: every event it receives, in order.
class RecordingEvents : public IWebViewEvents {
public:
    std::vector<std::string> seen;

    void OnBeforeNavigate2(const std::string& url) override { seen.push_back("before " + url); }
    void OnNavigateComplete2(const std::string& url) override { seen.push_back("committed " + url); }
    void OnDocumentComplete(const std::string& url, bool hasDocument) override
    {
        seen.push_back((hasDocument ? "document " : "nothing ") + url);
    }
};

// The "重试" link of an error page.
std::string RetryLink(const std::string& page)
{
    const std::string marker = "href=\"";
    const std::size_t at = page.find(marker + "velmoor-retry:");
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + marker.size();
    return page.substr(start, page.find('"', start) - start);
}

// The seconds the page says the automatic retry is away.
std::string ShownWait(const std::string& page)
{
    const std::string marker = "<span id=\"seconds\">";
    const std::size_t at = page.find(marker);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + marker.size();
    return page.substr(start, page.find('<', start) - start);
}

class ErrorPageGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform = &CFakePlatform::InstallNew();
        ASSERT_TRUE(window.Create());
        ASSERT_TRUE(host.Create(window, {0, 0, 480, 300}, kControlId, &events));
        view = platform->WebView(kControlId);
        ASSERT_NE(view, nullptr);
        host.Navigate(kPage);
        view->FireBeforeNavigate2(kPage);
    }
    void TearDown() override
    {
        host.TearDown();
        window.DestroyWindow();
    }

    bool Fail(LoadFailure kind, int status = 0, const std::string& url = kPage)
    {
        return view->FireLoadFailed({url, kind, status});
    }
    std::size_t Navigations() const { return view->Navigations().size(); }
    std::string LastNavigation() const { return view->Navigations().empty() ? "" : view->Navigations().back(); }

    CFakePlatform* platform = nullptr;
    HostWindow window;
    RecordingCallbacks callbacks;
    RecordingEvents events;
    CWebHost host{false, &callbacks};
    CFakeWebView* view = nullptr;
};

TEST_F(ErrorPageGuard, FailuresToReachTheServerReplaceThePageWithOneThatSaysWhy)
{
    struct Case {
        const char* name;
        LoadFailureReport report;
        bool replaced;
        const char* heading;
        const char* reason;
    };
    const Case cases[] = {
        {"name not resolved", {kPage, LoadFailure::NameNotResolved}, true, "无法连接到服务器 web.orvel.com", "DNS"},
        {"refused", {kPage, LoadFailure::ConnectionRefused}, true, "无法连接到服务器 web.orvel.com", "拒绝"},
        {"reset", {kPage, LoadFailure::ConnectionReset}, true, "与服务器 web.orvel.com 的连接中断", "重置"},
        {"timed out", {kPage, LoadFailure::TimedOut}, true, "无法连接到服务器 web.orvel.com", "超时"},
        {"no network", {kPage, LoadFailure::NetworkUnreachable}, true, "无法连接到服务器 web.orvel.com", "网络不可用"},
        {"certificate", {kPage, LoadFailure::Tls}, true, "无法安全地连接到服务器 web.orvel.com", "证书 TLS"},
        {"500", {kPage, LoadFailure::HttpStatus, 500}, true, "服务器 web.orvel.com 出错了", "HTTP 500"},
        {"503", {kPage, LoadFailure::HttpStatus, 503}, true, "服务器 web.orvel.com 出错了", "HTTP 503"},
        {"404", {kPage, LoadFailure::HttpStatus, 404}, false, "", ""},
        {"403", {kPage, LoadFailure::HttpStatus, 403}, false, "", ""},
        {"a status past 5xx", {kPage, LoadFailure::HttpStatus, 600}, false, "", ""},
        {"an address the engine cannot show", {"client://loadgame?url=http://x/", LoadFailure::Other}, false, "", ""},
        {"a frame's server is gone", {"https://ad.example/frame", LoadFailure::ConnectionRefused, 0, false}, false, "", ""},
        {"a frame's server errs", {"https://ad.example/frame", LoadFailure::HttpStatus, 502, false}, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWebHost fresh(false, &callbacks);
        ASSERT_TRUE(fresh.Create(window, {0, 0, 480, 300}, kControlId + 1, nullptr));
        CFakeWebView* freshView = platform->WebView(kControlId + 1);
        ASSERT_NE(freshView, nullptr);
        EXPECT_EQ(freshView->FireLoadFailed(c.report), c.replaced);
        const std::string& page = freshView->ShownErrorPage();
        EXPECT_EQ(!page.empty(), c.replaced);
        EXPECT_EQ(fresh.Browser().FailedUrl(), c.replaced ? c.report.url : "");
        if (!c.replaced)
            continue;
        EXPECT_NE(page.find("<h1 id=\"heading\">" + std::string(c.heading) + "</h1>"), std::string::npos);
        EXPECT_NE(page.find(c.reason), std::string::npos);
        EXPECT_NE(RetryLink(page), "");
    }
}

TEST_F(ErrorPageGuard, RetriesWaitLongerEachTimeUpToHalfAMinute)
{
    ASSERT_TRUE(Fail(LoadFailure::ConnectionRefused));
    for (const int wait : {2, 4, 8, 16, 30, 30, 30}) {
        SCOPED_TRACE(wait);
        EXPECT_EQ(ShownWait(view->ShownErrorPage()), std::to_string(wait));
        const std::size_t before = Navigations();
        platform->AdvanceClock(wait * kSecond - 1);
        EXPECT_EQ(Navigations(), before) << "not yet";
        platform->AdvanceClock(1);
        ASSERT_EQ(Navigations(), before + 1);
        EXPECT_EQ(LastNavigation(), kPage);
        view->FireBeforeNavigate2(kPage);
        ASSERT_TRUE(Fail(LoadFailure::ConnectionRefused));
    }
}

TEST_F(ErrorPageGuard, TheNetworkComingBackRetriesAtOnce)
{
    platform->ChangeNetwork(true);
    EXPECT_EQ(Navigations(), 1u) << "nothing failed: nothing to retry";
    ASSERT_TRUE(Fail(LoadFailure::NetworkUnreachable));
    platform->ChangeNetwork(false);
    EXPECT_EQ(Navigations(), 1u);
    platform->ChangeNetwork(true);
    EXPECT_EQ(Navigations(), 2u);
    EXPECT_EQ(LastNavigation(), kPage);
}

TEST_F(ErrorPageGuard, TheWindowSeesTheErrorPageAsTheLoadsEndAndTheRetryOnlyOnceItsPageArrives)
{
    ASSERT_TRUE(Fail(LoadFailure::TimedOut));
    platform->AdvanceClock(2 * kSecond);
    ASSERT_EQ(LastNavigation(), kPage);
    EXPECT_TRUE(view->FireBeforeNavigate2(kPage));
    view->FireNavigateComplete2(kPage);
    view->FireDocumentComplete(kPage);
    const std::string url = kPage;
    EXPECT_EQ(events.seen, (std::vector<std::string>{"before " + url, "nothing " + url, "committed " + url, "document " + url,
                                                     "committed " + url, "document " + url}));
    EXPECT_TRUE(view->ShownErrorPage().empty());
    EXPECT_EQ(host.Browser().FailedUrl(), "");
    const std::size_t after = Navigations();
    platform->AdvanceClock(120 * kSecond);
    EXPECT_EQ(Navigations(), after) << "a page that came back is not retried";
}

TEST_F(ErrorPageGuard, TheRetryButtonWorksFromThePageShownOnly)
{
    ASSERT_TRUE(Fail(LoadFailure::ConnectionReset));
    const std::string earlier = RetryLink(view->ShownErrorPage());
    platform->AdvanceClock(2 * kSecond);
    view->FireBeforeNavigate2(kPage);
    ASSERT_TRUE(Fail(LoadFailure::ConnectionReset));
    const std::string link = RetryLink(view->ShownErrorPage());
    ASSERT_NE(link, earlier) << "every page has a link of its own";

    // Forged links: another secret, the link with a destination added, an earlier page's link.
    for (const std::string& forged : {std::string("velmoor-retry:00000000000000000000000000000000"),
                                      link + "?url=https://evil.example/", link + "x", earlier}) {
        SCOPED_TRACE(forged);
        const std::size_t before = Navigations();
        EXPECT_FALSE(view->FireBeforeNavigate2(forged)) << "the program's addresses never load";
        platform->AdvanceClock(0);
        EXPECT_EQ(Navigations(), before);
    }

    const std::size_t before = Navigations();
    EXPECT_FALSE(view->FireBeforeNavigate2(link));
    platform->AdvanceClock(0);
    ASSERT_EQ(Navigations(), before + 1);
    EXPECT_EQ(LastNavigation(), kPage);

    // Once the page is back, the last link does nothing either.
    view->FireLoad(kPage);
    view->FireLoad("https://web.orvel.com/news/");
    EXPECT_FALSE(view->FireBeforeNavigate2(link));
    platform->AdvanceClock(0);
    EXPECT_EQ(Navigations(), before + 1);
    for (const std::string& seen : events.seen)
        EXPECT_EQ(seen.find("velmoor-retry:"), std::string::npos) << "the window never sees them: " << seen;
}

TEST_F(ErrorPageGuard, TheWindowsOwnNavigationEndsTheRetries)
{
    ASSERT_TRUE(Fail(LoadFailure::ConnectionRefused));
    host.Navigate("https://web.orvel.com/other/");
    EXPECT_EQ(host.Browser().FailedUrl(), "");
    platform->AdvanceClock(120 * kSecond);
    EXPECT_EQ(view->Navigations(), (std::vector<std::string>{kPage, "https://web.orvel.com/other/"}));
}

TEST_F(ErrorPageGuard, AReloadTriesAFailedAddressAgain)
{
    host.Refresh();
    EXPECT_EQ(view->Refreshes(), 1);
    ASSERT_TRUE(Fail(LoadFailure::ConnectionRefused));
    host.Refresh();
    EXPECT_EQ(view->Refreshes(), 1) << "the error page itself is not what is reloaded";
    EXPECT_EQ(view->Navigations(), (std::vector<std::string>{kPage, kPage}));
}

}  // namespace
}  // namespace velmoor::test
