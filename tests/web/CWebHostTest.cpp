#include "web/CWebHost.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingCallbacks.h"
#include "tests/fake/CFakePlatform.h"
#include "web/CWebCtrlInterFace.h"

namespace velmoor::test {
namespace {

constexpr UINT kControlId = 42;
constexpr DWORD kNoBorder = 4;
constexpr DWORD kNoScrollBars = 8;

class HostWindow : public CWnd {
public:
    bool Create() { return CreateEx(0, "host", WS_POPUP, {0, 0, 300, 200}, kNoWindow, 0); }
};

class WebHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform = &CFakePlatform::InstallNew();
        ASSERT_TRUE(window.Create());
    }
    void TearDown() override { window.DestroyWindow(); }

    CFakePlatform* platform = nullptr;
    HostWindow window;
    RecordingCallbacks callbacks;
};

TEST_F(WebHost, PagesSeeTheFrameAndBridgeTheWindowAskedFor)
{
    struct Case {
        bool noScroll;
        bool bridge;
        DWORD flags;
    };
    for (const Case c : {Case{false, true, kNoBorder}, Case{true, false, kNoBorder | kNoScrollBars},
                         Case{true, true, kNoBorder | kNoScrollBars}}) {
        SCOPED_TRACE(std::to_string(c.noScroll) + "/" + std::to_string(c.bridge));
        CWebHost host(c.noScroll, c.bridge ? &callbacks : nullptr);
        ASSERT_TRUE(host.Create(window, {0, 0, 300, 200}, kControlId, nullptr));
        CFakeWebView* view = platform->WebView(kControlId);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->Host(), nullptr);
        EXPECT_EQ(view->Host()->HostFlags(), c.flags);
        EXPECT_TRUE(view->Host()->SuppressContextMenu());
        EXPECT_EQ(view->Host()->HasExternal(), c.bridge);
        callbacks.calls.clear();
        EXPECT_EQ(view->ScriptCall("WD_JAPI", {"ShowIM", "v"}), c.bridge);
        EXPECT_EQ(callbacks.calls, c.bridge ? std::vector<std::string>{"OnShowIM(v)"} : std::vector<std::string>{});
    }
}

TEST_F(WebHost, TearsDownInOrderOnce)
{
    CWebHost host(false, &callbacks);
    ASSERT_TRUE(host.Create(window, {0, 0, 300, 200}, kControlId, nullptr));
    CFakeWebView* view = platform->WebView(kControlId);
    ASSERT_NE(view, nullptr);
    bool siteReleasedBeforeStop = false;
    int stops = 0;
    view->OnStop([&] {
        ++stops;
        siteReleasedBeforeStop = host.ClientSite() == nullptr;
    });
    host.TearDown();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(siteReleasedBeforeStop) << "the window's reference goes first, then the browser stops";
    EXPECT_EQ(platform->WebView(kControlId), nullptr) << "the control is destroyed last";
    host.TearDown();
    EXPECT_FALSE(host.Create(window, {0, 0, 300, 200}, kControlId, nullptr)) << "a torn-down host has no site to install";
    EXPECT_EQ(platform->WebView(kControlId), nullptr);
}

TEST_F(WebHost, EngineWithoutAViewLeavesNoControl)
{
    CWebHost host(true, nullptr);
    platform->FailNextWebView();
    EXPECT_FALSE(host.Create(window, {0, 0, 300, 200}, kControlId, nullptr));
    EXPECT_FALSE(host.IsWindow());
    EXPECT_EQ(host.Control(), nullptr);
    host.Navigate("http://example.test/");  // nothing to drive, nothing happens
    EXPECT_EQ(host.ForwardKey(MSG{window.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0}), FALSE);
}

TEST_F(WebHost, ForwardedKeysReachThePageAndContinue)
{
    CWebHost host(false, &callbacks);
    ASSERT_TRUE(host.Create(window, {0, 0, 300, 200}, kControlId, nullptr));
    EXPECT_EQ(host.ForwardKey(MSG{window.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0}), FALSE);
    EXPECT_EQ(platform->WebView(kControlId)->OfferedKeys(), std::vector<UINT>{VK_TAB});
}

}  // namespace
}  // namespace velmoor::test
