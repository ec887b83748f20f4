#include "CustomerServiceFixture.h"

#include "plugin/supportchat/SupportChat.h"
#include "support/CSkinImage.h"
#include "support/PortalAddress.h"

namespace velmoor::test {
namespace {

using CustomerService = CustomerServiceFixture;

// The heartbeat goes to a local server: GIO's built-in direct resolver answers the proxy lookup
// on the calling thread, where the system's resolver would hand it to a GLib pool thread whose
// futex-based waits ThreadSanitizer cannot see.
const bool kDirectProxyResolver = [] {
    SetEnvironmentValue("GIO_USE_PROXY_RESOLVER", "dummy");
    return true;
}();

constexpr const char* kTitleGbk = "\xD7\xC9\xD1\xAF-";
constexpr const char* kConnecting = "正在连接客服…";
constexpr const char* kFailed = "无法连接客服，请稍后重试";
constexpr const char* kReconnecting = "客服连接中断，正在重连…";
using NoticeState = CVipmsgWnd::State;

std::uint32_t PixelOf(cairo_surface_t* surface, int x, int y)
{
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// The colour the window paints at client point `p`.
std::uint32_t PaintedAt(CVavedGame& game, POINT p)
{
    const SIZE size = game.ClientSize();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
    cairo_t* cr = cairo_create(surface);
    game.Paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const std::uint32_t pixel = PixelOf(surface, p.x, p.y);
    cairo_surface_destroy(surface);
    return pixel;
}

TEST_F(CustomerService, TextsWithoutARecordAreIgnored)
{
    Open();
    for (const char* text : {"", "player 10001 tavu"}) {
        game->SetVipInfo(text);
        EXPECT_FALSE(game->HasUserRecord()) << text;
    }
    EXPECT_TRUE(plugin.Calls().empty());
    EXPECT_EQ(RectWidth(game->Layout().rects[kVipBadge]), 0);
    game->MoveWindow(310, 111, 1200, 800);
    EXPECT_EQ(RectWidth(game->Layout().rects[kVipBadge]), 0) << "no record, no badge after a resize";
    EXPECT_EQ(service->workers, 0);
}

TEST_F(CustomerService, ARecordRegistersThePlayerOnAWorkerThenShowsTheBadgeAndStartsTheHeartbeat)
{
    Open();
    plugin.service(0, 0, 1);
    game->SetVipInfo(kRecord);
    ASSERT_TRUE(game->HasUserRecord());
    EXPECT_EQ(plugin.awaitHeld(1), 1) << "the record was taken while the registration waits for the service";
    EXPECT_EQ(RectWidth(game->Layout().rects[kVipBadge]), 0) << "the badge waits for the plug-in's answer";
    plugin.service(0, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !game->IsRegistering(); }));
    const std::vector<std::string> expected{
        "onstate", "init " + PortalOrigin(PortalSite::Service) + " 20260001 DOZeroz 10001,name,tavu,vip,7,extra cs",
        "ongetlok"};
    EXPECT_EQ(plugin.Calls(), expected);
    const RECT badge = game->Layout().rects[kVipBadge];
    EXPECT_EQ(badge.left, 1300 - 471);
    EXPECT_EQ(RectWidth(badge), 75);
    EXPECT_EQ(game->Layout().dragBand.right, badge.left - 5);
    EXPECT_FALSE(service->flashing);

    ASSERT_TRUE(PumpUntil([&] { return Heartbeats() == 1; }));
    const std::string request = portal.Requests().front();
    EXPECT_NE(request.find("GET /?m=game&c=heartbeat&userid=10001&g_id=tavu&f_id=7&type=cs HTTP/1.1"),
              std::string::npos)
        << request;
}

TEST_F(CustomerService, AFlashingBadgeIsPaintedInItsLitPhaseOnlyAndNeverHovered)
{
    Open();
    Register();
    CSkinImage normal;
    CSkinImage hovered;
    ASSERT_TRUE(LoadPngImage(152, normal));
    ASSERT_TRUE(LoadPngImage(151, hovered));
    // A pixel where the two badge images differ, opaque in the normal one.
    POINT at{-1, -1};
    for (int y = 0; y < normal.Height() && at.x < 0; ++y)
        for (int x = 0; x < normal.Width() && at.x < 0; ++x)
            if ((PixelOf(normal.Surface(), x, y) >> 24) == 0xFF && PixelOf(normal.Surface(), x, y) != PixelOf(hovered.Surface(), x, y))
                at = {x, y};
    ASSERT_GE(at.x, 0);
    const RECT badge = game->Layout().rects[kVipBadge];
    const POINT p{badge.left + at.x, badge.top + at.y};
    const std::uint32_t normalPixel = PixelOf(normal.Surface(), at.x, at.y);
    const std::uint32_t hoveredPixel = PixelOf(hovered.Surface(), at.x, at.y);

    EXPECT_EQ(PaintedAt(*game, p), normalPixel);
    Move(In(kVipBadge));
    EXPECT_EQ(PaintedAt(*game, p), hoveredPixel);
    service->flashing = true;
    service->badgeLit = false;
    const std::uint32_t dark = PaintedAt(*game, p);
    EXPECT_NE(dark, normalPixel) << "the dark phase paints no badge";
    EXPECT_NE(dark, hoveredPixel);
    service->badgeLit = true;
    EXPECT_EQ(PaintedAt(*game, p), normalPixel) << "the lit phase paints the normal badge, hovered or not";
    service->flashing = false;
}

// The record's plug-in may be missing, refuse the player or lack exports: the badge then comes
// with the next resize, and a click tells the user when "setacc" cannot be found, or that the
// service cannot be reached.
TEST_F(CustomerService, APlugInThatCannotServeShowsTheBadgeOnlyAfterAResize)
{
    struct Case {
        const char* name;
        const char* library;
        int initResult;
        bool badgeAtOnce;
        int boxesAtRecord;  // "ongetlok" missing
        int boxesAtClick;   // "setacc" missing
        bool failedWindow;  // the notice window says the service cannot be reached
    };
    const Case cases[] = {
        {"no library", "/nonexistent/libSupportChat.so", 1, false, 0, 1, false},
        {"player refused", FAKE_SUPPORTCHAT, 0, false, 0, 0, true},
        {"exports missing, refused", FAKE_SUPPORTCHAT_PARTIAL, 0, false, 0, 1, false},
        {"exports missing, accepted", FAKE_SUPPORTCHAT_PARTIAL, 1, true, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plugin.reset(c.initResult, 0, kLink);
        partial.reset(c.initResult, 0, kLink);
        CSupportChatLink::SetLibraryPath(c.library);
        Open();
        const std::size_t boxes = platform->ShownBoxes().size();
        Register();
        EXPECT_EQ(RectWidth(game->Layout().rects[kVipBadge]) > 0, c.badgeAtOnce);
        EXPECT_EQ(platform->ShownBoxes().size() - boxes, static_cast<std::size_t>(c.boxesAtRecord));
        game->MoveWindow(310, 111, 1200, 800);
        EXPECT_EQ(game->Layout().rects[kVipBadge].left, 1200 - 471) << "placed by the resize";
        ClickBadge();
        ASSERT_TRUE(AwaitLink());
        EXPECT_EQ(platform->ShownBoxes().size() - boxes, static_cast<std::size_t>(c.boxesAtRecord + c.boxesAtClick));
        for (std::size_t i = boxes; i < platform->ShownBoxes().size(); ++i) {
            EXPECT_EQ(platform->ShownBoxes()[i].text, "DLL函数寻找失败！");
            EXPECT_EQ(platform->ShownBoxes()[i].type, MB_OK);
        }
        ASSERT_EQ(game->NoticeWindow() != nullptr, c.failedWindow);
        if (c.failedWindow) {
            EXPECT_EQ(game->NoticeWindow()->GetState(), NoticeState::Failed);
            EXPECT_EQ(game->NoticeWindow()->Header(), kFailed);
        }
        EXPECT_TRUE(CallsOf(plugin, "setlnk").empty());
        game->SendMsg(WM_CLOSE);
        game.reset();
        WaitForWorkers();
    }
}

TEST_F(CustomerService, ANotificationFetchesTheLinkAndFlashesUntilTheNoticeWindowCloses)
{
    Open();
    Register();
    // The plug-in calls back on a thread of its own.
    std::thread([&] { EXPECT_EQ(plugin.notify("http://chat.example/notified"), 1); }).join();
    ASSERT_TRUE(PumpUntil([&] { return game->NoticeWindow() != nullptr; }));
    EXPECT_FALSE(game->NoticeWindow()->IsWindowVisible()) << "a fetched link waits for a click";
    EXPECT_TRUE(service->flashing);
    EXPECT_TRUE(service->linkFetched);
    EXPECT_EQ(service->ServiceLink(), kLink);
    EXPECT_EQ(CallsOf(plugin, "setacc"), std::vector<std::string>{std::string("setacc 20260001 DOZeroz ") + kTitleGbk + " 10001"});
    EXPECT_EQ(CallsOf(plugin, "setlnk"),
              std::vector<std::string>{std::string("setlnk 20260001 DOZeroz player ") + kTitleGbk + " 10001"});
    ASSERT_TRUE(PumpUntil([&] { return service->badgeLit.load(); })) << "the badge flashes";
    Move(In(kVipBadge));
    EXPECT_NE(game->Hovered(), kVipBadge) << "a flashing badge is not hovered";

    ClickBadge();
    EXPECT_TRUE(game->NoticeWindow()->IsWindowVisible()) << "a click shows it";
    EXPECT_EQ(CallsOf(plugin, "setlnk").size(), 1u) << "no second fetch";
    EXPECT_TRUE(service->flashing) << "flashing goes on while the notice window is open";
    game->NoticeWindow()->OnDialogBoxTopInfo("小美|离开|");
    EXPECT_FALSE(service->flashing) << "an agent reported offline stops it";

    game->PostMsg(WM_VIP_CLOSED);
    platform->PumpMessages();
    EXPECT_EQ(game->NoticeWindow(), nullptr);
    EXPECT_FALSE(service->flashing);
    EXPECT_FALSE(service->heartbeatOn);
    EXPECT_FALSE(service->linkFetched);
    EXPECT_TRUE(PumpUntil([&] { return !service->badgeLit; })) << "the badge is painted normally again";
}

// A click answers at once with the notice window, connecting; the link follows from a worker.
// A service that answers but refuses may have forgotten the player in a restart: the player is
// registered again and the steps repeat, once; then the window says it failed.
TEST_F(CustomerService, AClickOpensTheNoticeWindowAtOnceAndTheLinkFollows)
{
    struct Case {
        const char* name;
        int accountResult;
        const char* link;
        bool forgotten;
        NoticeState state;
        std::size_t accountSteps;
        std::size_t registrations;  // after the record's
    };
    const Case cases[] = {
        {"link", 1, kLink, false, NoticeState::Page, 1, 0},
        {"service restarted: registered again", 1, kLink, true, NoticeState::Page, 2, 1},
        {"account step refused", 0, kLink, false, NoticeState::Failed, 2, 1},
        {"no link text", 1, nullptr, false, NoticeState::Failed, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plugin.reset(1, c.accountResult, c.link);
        Open();
        Register();
        plugin.service(c.forgotten, 0, 1);  // held: what the click shows before any answer
        ClickBadge();
        CVipmsgWnd* notice = game->NoticeWindow();
        ASSERT_NE(notice, nullptr) << "at once";
        EXPECT_TRUE(notice->IsWindowVisible());
        EXPECT_EQ(notice->GetState(), NoticeState::Connecting);
        EXPECT_EQ(notice->Header(), kConnecting);
        plugin.service(c.forgotten, 0, 0);
        ASSERT_TRUE(AwaitLink());
        EXPECT_EQ(notice->GetState(), c.state);
        EXPECT_EQ(CallsOf(plugin, "setacc").size(), c.accountSteps);
        EXPECT_EQ(CallsOf(plugin, "init").size(), 1 + c.registrations);
        EXPECT_EQ(service->flashing, c.state == NoticeState::Page);
        if (c.state == NoticeState::Page) {
            EXPECT_EQ(service->ServiceLink(), kLink);
            EXPECT_EQ(NoticeView()->Navigations(), std::vector<std::string>{kLink});
            EXPECT_FALSE(notice->IsPageShown()) << "the page shows once it has loaded";
            NoticeView()->FireDocumentComplete(kLink);
            EXPECT_TRUE(notice->IsPageShown());
            EXPECT_TRUE(NoticeView()->Visible());
        } else {
            EXPECT_EQ(notice->Header(), kFailed);
            EXPECT_GT(RectWidth(notice->RetryRect()), 0) << "with a retry";
            EXPECT_TRUE(NoticeView()->Navigations().empty());
        }
        game->SendMsg(WM_CLOSE);
        game.reset();
        WaitForWorkers();
    }
}

// The service did not answer when the record came: the plug-in never registered the player. When
// the player clicks later, with the service back, the registration is made then.
TEST_F(CustomerService, ARegistrationTheServiceDidNotAnswerIsMadeAtTheClick)
{
    Open();
    plugin.service(0, 1, 0);
    Register();
    EXPECT_EQ(RectWidth(game->Layout().rects[kVipBadge]), 0) << "no badge yet";
    plugin.service(0, 0, 0);
    game->MoveWindow(310, 111, 1200, 800);  // places the badge
    ClickBadge();
    ASSERT_TRUE(AwaitLink());
    ASSERT_NE(game->NoticeWindow(), nullptr);
    EXPECT_EQ(game->NoticeWindow()->GetState(), NoticeState::Page);
    EXPECT_EQ(CallsOf(plugin, "init").size(), 2u);
    EXPECT_EQ(CallsOf(plugin, "setacc").size(), 2u);
}

// While the service hangs the game window goes on answering, and a second click, or a click
// after the player closed the connecting window, starts no second request: the one under way
// answers for it.
TEST_F(CustomerService, WhileTheServiceHangsTheWindowAnswersAndOneRequestServesEveryClick)
{
    struct Second {
        const char* what;
        bool closeFirst;
    };
    for (const Second& second : {Second{"a second click", false}, Second{"closed, then clicked again", true}}) {
        SCOPED_TRACE(second.what);
        plugin.reset(1, 1, kLink);
        Open();
        Register();
        plugin.service(0, 0, 1);
        ClickBadge();
        ASSERT_EQ(plugin.awaitHeld(1), 1) << "the account step waits on a worker; the click has returned";
        ASSERT_NE(game->NoticeWindow(), nullptr);
        EXPECT_TRUE(game->NoticeWindow()->IsWindowVisible());
        const std::size_t navigations = GameView()->Navigations().size();
        platform->DispatchInput({game->GetSafeHwnd(), WM_KEYDOWN, VK_F9, 0});
        EXPECT_EQ(GameView()->Navigations().size(), navigations + 1) << "F9 reloads the game meanwhile";

        if (second.closeFirst) {
            game->PostMsg(WM_VIP_CLOSED);
            platform->PumpMessages();
            EXPECT_EQ(game->NoticeWindow(), nullptr);
        }
        ClickBadge();
        platform->PumpMessages();
        ASSERT_NE(game->NoticeWindow(), nullptr);
        EXPECT_EQ(game->NoticeWindow()->GetState(), NoticeState::Connecting);
        plugin.service(0, 0, 0);
        ASSERT_TRUE(AwaitLink());
        EXPECT_EQ(CallsOf(plugin, "setacc").size(), 1u);
        EXPECT_EQ(game->NoticeWindow()->GetState(), NoticeState::Page) << "the request under way answered";
        EXPECT_EQ(game->NoticeWindow()->PageUrl(), kLink);
        game->SendMsg(WM_CLOSE);
        game.reset();
        WaitForWorkers();
    }
}

// A service that does not answer is not asked to register the player again; the window says so,
// and its retry, or the badge, asks again.
TEST_F(CustomerService, AFailureSaysSoAndBothTheRetryAndTheBadgeAskAgain)
{
    struct Way {
        const char* what;
        std::function<void()> retry;
    };
    const Way ways[] = {
        {"the header's retry",
         [this] {
             CVipmsgWnd& notice = *game->NoticeWindow();
             const RECT r = notice.RetryRect();
             platform->LButtonDown(notice, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
         }},
        {"the badge", [this] { ClickBadge(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        plugin.reset(1, 1, kLink);
        Open();
        Register();
        plugin.service(0, 1, 0);
        ClickBadge();
        ASSERT_TRUE(AwaitLink());
        CVipmsgWnd* notice = game->NoticeWindow();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetState(), NoticeState::Failed);
        EXPECT_EQ(notice->Header(), kFailed);
        EXPECT_FALSE(notice->IsPageShown());
        EXPECT_EQ(CallsOf(plugin, "init").size(), 1u) << "no registration while nothing answers";
        EXPECT_EQ(CallsOf(plugin, "setacc").size(), 1u);

        plugin.service(0, 0, 0);
        way.retry();
        ASSERT_TRUE(PumpUntil([&] { return CallsOf(plugin, "setlnk").size() == 1 && !game->IsAskingForLink(); }));
        EXPECT_EQ(game->NoticeWindow(), notice) << "the same window";
        EXPECT_EQ(notice->GetState(), NoticeState::Page);
        EXPECT_EQ(notice->PageUrl(), kLink);
        EXPECT_EQ(CallsOf(plugin, "setacc").size(), 2u);
        game->SendMsg(WM_CLOSE);
        game.reset();
        WaitForWorkers();
    }
}

// An open notice window follows the service through an outage: its header says the connection is
// broken while the page stays readable, and once the service answers again, or has registered the
// forgotten player anew, the window asks for the link again and loads it.
TEST_F(CustomerService, AnOpenNoticeWindowReconnectsByItself)
{
    struct Case {
        const char* what;
        int reported;
        const char* link;
    };
    const Case cases[] = {
        {"the service answers again", SUPPORTCHAT_ANSWERING, kLink},
        {"the service registered the player anew", SUPPORTCHAT_REREGISTERED, "http://chat.example/p/10001-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plugin.reset(1, 1, kLink);
        Open();
        Register();
        ClickBadge();
        ASSERT_TRUE(AwaitLink());
        CVipmsgWnd* notice = game->NoticeWindow();
        ASSERT_NE(notice, nullptr);
        NoticeView()->FireDocumentComplete(kLink);
        ASSERT_TRUE(notice->IsPageShown());

        ASSERT_EQ(plugin.state(SUPPORTCHAT_UNREACHABLE), 1);
        ASSERT_TRUE(PumpUntil([&] { return notice->GetState() == NoticeState::Reconnecting; }));
        EXPECT_EQ(notice->Header(), kReconnecting);
        EXPECT_TRUE(notice->IsPageShown()) << "the page stays readable";
        notice->OnDialogBoxTopInfo("小美|在线|");
        EXPECT_EQ(notice->Header(), kReconnecting) << "until it is back";

        plugin.reset(1, 1, c.link);
        ASSERT_EQ(plugin.state(c.reported), 1);
        ASSERT_TRUE(PumpUntil([&] { return CallsOf(plugin, "setlnk").size() == 1 && !game->IsAskingForLink(); }));
        EXPECT_EQ(notice->GetState(), NoticeState::Page);
        EXPECT_EQ(notice->PageUrl(), c.link);
        EXPECT_EQ(NoticeView()->Navigations().back(), c.link);
        EXPECT_FALSE(notice->IsPageShown()) << "the new page shows once it has loaded";
        NoticeView()->FireDocumentComplete(c.link);
        EXPECT_TRUE(notice->IsPageShown());
        game->SendMsg(WM_CLOSE);
        game.reset();
        WaitForWorkers();
    }
}

// The game window closes while the plug-in keeps its request waiting: the close does not wait
// for it, and the worker, once let go, neither registers the player again nor reaches the
// window.
TEST_F(CustomerService, ClosingWhileALinkRequestWaitsNeitherWaitsNorLetsItGoOn)
{
    Open();
    Register();
    plugin.service(1, 0, 1);
    ClickBadge();
    ASSERT_EQ(plugin.awaitHeld(1), 1);
    const HWND closed = game->GetSafeHwnd();
    game->SendMsg(WM_CLOSE);
    game.reset();
    EXPECT_EQ(plugin.awaitHeld(1), 1) << "closed while the request still waits";
    EXPECT_EQ(platform->FromHandle(closed), nullptr);
    plugin.service(1, 0, 0);  // let go; the player is still forgotten
    WaitForWorkers();
    platform->PumpMessages();  // the worker's answer is dropped with the window
    EXPECT_EQ(CallsOf(plugin, "init").size(), 1u) << "no registration after the close";
    EXPECT_EQ(g_pGameWnd, nullptr);
}

TEST_F(CustomerService, HeartbeatRepeatsAfterAMinuteOnlyWhileThePortalAnswersOne)
{
    struct Case {
        const char* reply;
        bool repeats;
    };
    for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"ok:1", true}}) {
        SCOPED_TRACE(c.reply);
        {
            std::lock_guard<std::mutex> lock(replyLock);
            heartbeatReply = c.reply;
        }
        const std::size_t before = Heartbeats();
        Open();
        game->SetVipInfo(kRecord);
        if (!c.repeats) {
            WaitForWorkers();
            EXPECT_EQ(Heartbeats() - before, 1u);
            EXPECT_TRUE(sleeper.Long().empty());
        } else {
            ASSERT_TRUE(PumpUntil([&] { return !sleeper.Long().empty(); }));
            EXPECT_EQ(sleeper.Long(), std::vector<std::chrono::milliseconds>{std::chrono::minutes(1)});
            EXPECT_EQ(Heartbeats() - before, 1u) << "the next one waits for the minute";
            sleeper.Release();
            ASSERT_TRUE(PumpUntil([&] { return sleeper.Long().size() == 2; }));
            EXPECT_EQ(Heartbeats() - before, 2u);
        }
        game->SendMsg(WM_CLOSE);
        game.reset();
        sleeper.Release();
        WaitForWorkers();
    }
}

TEST_F(CustomerService, ANewRecordsHeartbeatTakesOverFromTheRunningOne)
{
    Open();
    game->SetVipInfo(kRecord);
    ASSERT_TRUE(PumpUntil([&] { return sleeper.Long().size() == 1; }));
    game->SetVipInfo("player|10002|tavu|8|");
    ASSERT_TRUE(PumpUntil([&] { return sleeper.Long().size() == 2; }));
    sleeper.Release();
    ASSERT_TRUE(PumpUntil([&] { return sleeper.Long().size() == 3; }));
    // Give the superseded worker its chance to end rather than send.
    ASSERT_TRUE(PumpUntil([&] { return service->workers == 1; }));
    const std::vector<std::string> requests = portal.Requests();
    ASSERT_EQ(Heartbeats(), 3u) << "one at each record, then the newer one's only";
    EXPECT_NE(requests.back().find("userid=10002&g_id=tavu&f_id=8"), std::string::npos);
}

TEST_F(CustomerService, AfterTheNoticeWindowClosedNoHeartbeatRunsAgain)
{
    Open();
    game->SetVipInfo(kRecord);
    ASSERT_TRUE(PumpUntil([&] { return sleeper.Long().size() == 1; }));
    game->PostMsg(WM_VIP_CLOSED);
    platform->PumpMessages();
    sleeper.Release();
    WaitForWorkers();
    EXPECT_EQ(Heartbeats(), 1u) << "the running heartbeat ends after its pause";

    game->SetVipInfo(kRecord);
    WaitForWorkers();
    EXPECT_EQ(Heartbeats(), 1u) << "a later record's heartbeat sends nothing";
}

// The window closes while the flashing worker, the heartbeat (mid-request) and the plug-in's
// callback thread are all busy; none of them may touch the window afterwards.
TEST_F(CustomerService, ClosingWhileWorkersAndTheCallbackRunIsSafe)
{
    {
        std::lock_guard<std::mutex> lock(replyLock);
        heartbeatReply = "1";
    }
    Open();
    game->SetVipInfo(kRecord);
    std::atomic<bool> stop{false};
    std::thread pluginThread([&] {
        while (!stop) {
            plugin.notify("http://chat.example/again");
            // Each notification starts a flash worker: often enough to overlap the close, seldom
            // enough that a sanitizer build's slower thread starts keep up.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return game->NoticeWindow() != nullptr; }));
    const HWND closed = game->GetSafeHwnd();
    game->SendMsg(WM_CLOSE);
    game.reset();
    EXPECT_EQ(platform->FromHandle(closed), nullptr);
    platform->PumpMessages();  // what the workers posted meanwhile is dropped
    stop = true;
    pluginThread.join();
    sleeper.Release();
    WaitForWorkers();
    EXPECT_EQ(g_pGameWnd, nullptr);
}

}  // namespace
}  // namespace velmoor::test
