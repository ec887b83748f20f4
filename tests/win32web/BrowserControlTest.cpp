/*
 * Exercises the web views inside a hidden top-level test window. Navigations go to a loopback HTTP
 * server that runs on its own thread, and every event a view raises is recorded by
 * CRecordingEvents. PumpUntil dispatches the thread's messages until the expected event has
 * arrived or a time limit has passed. Tests that need the system's browser control skip where
 * CreateBrowserControlView returns another kind of view, while the engineless view is created
 * directly. A last test checks that clearing the control's data removes a URL cache entry but
 * keeps a cookie.
 */
#include "platform/win32/web/BrowserControl.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include "platform/win32/web/CBrowserControlView.h"
#include "platform/win32/web/CEnginelessView.h"

namespace velmoor {
namespace {

// How long a test waits for the engine before it gives up; only a limit against hanging.
constexpr auto kGiveUpAfter = std::chrono::seconds(30);
// Each wait sleeps at most this long for a message before checking the condition and the deadline
// again, so a deadline is overshot by about one slice plus dispatch time at most.
constexpr DWORD kPumpSliceMs = 50;
// How long a test lets the engine go on to see that nothing more comes; a slow machine can only
// make such a check pass without proving anything, never fail it.
constexpr auto kQuietPeriod = std::chrono::seconds(2);
// The view's child-window id; ViewWindow looks the view's window up under the parent by it.
constexpr UINT kViewId = 119;
// In the parent's client coordinates, where TheViewFollowsItsBoundsAndVisibility compares the
// placed window's left and bottom edges with it.
const RECT kViewRect{10, 20, 410, 320};

// An HTTP server on a loopback port of its own, answering every request with a small page.
class CLoopbackServer {
public:
    // Starts Winsock and binds a socket to port 0 on the loopback address, so the system chooses a
    // free port, which getsockname then reads back. Any failed step returns early, leaving Port()
    // at 0 with no serving thread, and the tests check for that. WSAStartup's result is kept so
    // the destructor cleans up only what actually started.
    CLoopbackServer()
    {
        WSADATA data;
        m_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        if (m_listener == INVALID_SOCKET || bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(m_listener, SOMAXCONN) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // Closing the listener makes the accept blocked in Serve fail and return. Without that close
    // the join would wait forever, so the order is close, join, then Winsock cleanup.
    ~CLoopbackServer()
    {
        if (m_listener != INVALID_SOCKET)
            closesocket(m_listener);  // ends the accept
        if (m_thread.joinable())
            m_thread.join();
        if (m_started)
            WSACleanup();
    }
    int Port() const { return m_port; }
    // Atomic because Serve increments the count on its own thread while the test thread polls it.
    bool Requested() const { return m_requests.load() > 0; }
    // Returns a copy taken under the mutex, since Serve may be writing the line at the same time.
    std::string FirstRequestLine()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_firstLine;
    }

    // A port on which nothing listens: taken from the system and given back.
    static int RefusingPort()
    {
        // Binding to port 0 makes the system pick a free port, and closing the socket without
        // listening gives it back, so connecting there is refused unless something takes the port
        // in between. Winsock must already be started, which is why the caller keeps a server
        // object alive.
        SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        bind(probe, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
        closesocket(probe);
        return ntohs(address.sin_port);
    }

private:
    // Handles one request per connection: a single recv of up to 4096 bytes, then a fixed HTML
    // reply, then the close. A recv of zero or an error skips both counting and replying. The loop
    // ends only when accept fails, which the destructor brings about.
    void Serve()
    {
        for (;;) {
            SOCKET client = accept(m_listener, nullptr, nullptr);
            if (client == INVALID_SOCKET)
                return;
            char buffer[4096];
            const int got = recv(client, buffer, sizeof buffer, 0);
            if (got > 0) {
                const std::string request(buffer, got);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    // Only the first request's line is kept, so later requests cannot overwrite
                    // what RequestsTheAddressFromTheServer checks.
                    if (m_firstLine.empty())
                        m_firstLine = request.substr(0, request.find("\r\n"));
                }
                // Counted after the line is stored and the lock released, so a test that sees
                // Requested() true also finds FirstRequestLine set.
                ++m_requests;
                const std::string reply =
                    "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                    "<html><head><title>Loopback</title></head><body>page</body></html>";
                send(client, reply.data(), static_cast<int>(reply.size()), 0);
            }
            closesocket(client);
        }
    }

    bool m_started = false;
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::atomic<int> m_requests{0};
    std::mutex m_mutex;
    std::string m_firstLine;
    std::thread m_thread;
};

// Records each callback's arguments in the order they come. Every navigation request is allowed by
// returning true. A load failure first runs onFailure if one is set, then hands back
// pageForFailure as the page to show.
class CRecordingEvents : public IWebViewEvents {
public:
    std::vector<std::string> requested;
    std::vector<std::string> started;
    std::vector<LoadFailureReport> failures;
    std::vector<std::pair<std::string, bool>> documents;
    std::string pageForFailure;
    std::function<void()> onFailure;

    bool OnNavigationRequest(const std::string& url) override
    {
        requested.push_back(url);
        return true;
    }
    void OnBeforeNavigate2(const std::string& url) override { started.push_back(url); }
    void OnDocumentComplete(const std::string& url, bool hasDocument) override { documents.emplace_back(url, hasDocument); }
    std::string OnLoadFailed(const LoadFailureReport& report) override
    {
        failures.push_back(report);
        if (onFailure)
            onFailure();
        return pageForFailure;
    }
};

// Runs the thread's messages until `done` holds; false when it did not within `limit`.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kGiveUpAfter)
{
    // With no handles, MsgWaitForMultipleObjects waits only until input arrives or the slice ends.
    // Every queued message is then dispatched, so the view's callbacks run on this thread and can
    // change what done() sees. The condition is checked before the first wait, so a condition that
    // already holds returns at once.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPumpSliceMs, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

// A hidden top-level window of the test's own, as the program window the view sits in.
class BrowserControl : public testing::Test {
protected:
    // The browser-control thread setup must succeed before any window or view is made. The window
    // class is registered once per process through a function-local static, because registering
    // the same name again would fail. The parent window is created but never shown.
    void SetUp() override
    {
        ASSERT_TRUE(InitializeBrowserControlThread());
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"VelmoorWebViewTestParent";
            return RegisterClassExW(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        m_parent = CreateWindowExW(0, L"VelmoorWebViewTestParent", L"", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_parent, nullptr);
    }
    void TearDown() override
    {
        // The view is released before the window it sits in is destroyed.
        view.reset();
        if (m_parent != nullptr)
            DestroyWindow(m_parent);
    }
    // The browser control's view; false (the test skips) where the system has no control.
    bool CreateControlView()
    {
        // CreateBrowserControlView may hand back a view of another type. Only a
        // CBrowserControlView counts as the system control, and the tests skip on anything else.
        view = CreateBrowserControlView(m_parent, {kViewRect, kViewId, &events});
        return dynamic_cast<CBrowserControlView*>(view.get()) != nullptr;
    }
    HWND ViewWindow() const { return GetDlgItem(m_parent, kViewId); }
    HWND Parent() const { return m_parent; }

    CRecordingEvents events;
    std::unique_ptr<IWebView> view;

private:
    HWND m_parent = nullptr;
};

TEST_F(BrowserControl, RequestsTheAddressFromTheServer)
{
    if (!CreateControlView())
        GTEST_SKIP() << "this system has no browser control";
    CLoopbackServer server;
    ASSERT_NE(server.Port(), 0);
    // The query string is kept so the test can see the server receive the path and query exactly
    // as sent.
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/page?a=1";
    view->Navigate2(url);
    ASSERT_TRUE(PumpUntil([&] { return server.Requested(); })) << "the server saw no request";
    // The control is expected to ask with HTTP/1.1 even though the server's reply says HTTP/1.0.
    EXPECT_EQ(server.FirstRequestLine(), "GET /page?a=1 HTTP/1.1");
    ASSERT_FALSE(events.started.empty());
    EXPECT_EQ(events.started.front(), url);
    EXPECT_EQ(events.requested.front(), url);
}

TEST_F(BrowserControl, ARefusedConnectionIsReportedAsOne)
{
    if (!CreateControlView())
        GTEST_SKIP() << "this system has no browser control";
    // Kept only so that Winsock is started while RefusingPort opens its probe socket.
    const CLoopbackServer sockets;  // Winsock for the port's search
    const std::string url = "http://127.0.0.1:" + std::to_string(CLoopbackServer::RefusingPort()) + "/";
    events.pageForFailure = "<html><body>ours</body></html>";
    view->Navigate2(url);
    // Wine's control without its HTML engine may end the load without a word.
    if (!PumpUntil([&] { return !events.failures.empty(); }))
        GTEST_SKIP() << "the control reported no NavigateError for a refused connection (Wine without its HTML engine)";
    EXPECT_EQ(events.failures[0].url, url);
    EXPECT_EQ(events.failures[0].kind, LoadFailure::ConnectionRefused);
    EXPECT_TRUE(events.failures[0].mainFrame);
    // The failed load completes without a document before the program's page goes in.
    ASSERT_TRUE(PumpUntil([&] { return !events.documents.empty(); }));
    EXPECT_EQ(events.documents[0], std::make_pair(url, false));
    EXPECT_EQ(view->CurrentUrl(), url);
    // Where the engine cannot show even a blank document the page is given up, not asked again.
    PumpUntil([&] { return events.failures.size() > 1; }, kQuietPeriod);
    EXPECT_EQ(events.failures.size(), 1u);
}

TEST_F(BrowserControl, TheViewFollowsItsBoundsAndVisibility)
{
    if (!CreateControlView())
        GTEST_SKIP() << "this system has no browser control";
    HWND window = ViewWindow();
    ASSERT_NE(window, nullptr);
    RECT placed{};
    GetWindowRect(window, &placed);
    // GetWindowRect gives screen coordinates. Mapping both corners into the parent's client
    // coordinates makes them comparable with kViewRect.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, kViewRect.left);
    EXPECT_EQ(placed.bottom, kViewRect.bottom);
    const RECT moved{0, 0, 200, 100};
    view->SetBounds(moved);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
    view->SetVisible(false);
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE);
    view->SetVisible(true);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(BrowserControl, ScriptNeedsADocument)
{
    if (!CreateControlView())
        GTEST_SKIP() << "this system has no browser control";
    // Preset so the test can see that a failed evaluation clears the result rather than leaving it
    // as it was.
    std::string result = "unchanged";
    EXPECT_FALSE(view->EvaluateScript("1 + 1", result));
    EXPECT_EQ(result, "");
}

TEST_F(BrowserControl, WithoutAnEngineEveryLoadFailsAndTheAreaStaysOurs)
{
    // Created directly because this view needs no engine, so the test runs on every system without
    // skipping.
    view = CEnginelessView::Create(Parent(), {kViewRect, kViewId, &events});
    ASSERT_NE(view, nullptr);
    const std::string url = "https://web.orvel.com/";
    view->Navigate2(url);
    EXPECT_TRUE(events.started.empty());  // reported from the loop, as an engine reports a load
    ASSERT_TRUE(PumpUntil([&] { return !events.documents.empty(); }));
    EXPECT_EQ(events.started, std::vector<std::string>{url});
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_EQ(events.failures[0].kind, LoadFailure::Other);
    EXPECT_EQ(events.documents[0], std::make_pair(url, false));
    EXPECT_EQ(view->CurrentUrl(), url);
    ASSERT_NE(ViewWindow(), nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(ViewWindow(), GWL_STYLE) & WS_VISIBLE);
    std::string result;
    EXPECT_FALSE(view->EvaluateScript("1", result));
}

TEST_F(BrowserControl, AViewEndedByItsOwnEventStopsThere)
{
    view = CEnginelessView::Create(Parent(), {kViewRect, kViewId, &events});
    ASSERT_NE(view, nullptr);
    // The view is destroyed from inside its own failure callback. The test then checks that no
    // document-complete event follows and that its child window is gone.
    events.onFailure = [&] { view.reset(); };
    view->Navigate2("https://web.orvel.com/");
    ASSERT_TRUE(PumpUntil([&] { return view == nullptr; }));
    // The result is ignored: the wait is meant to run its full quiet period, with an empty list as
    // the passing outcome.
    PumpUntil([&] { return !events.documents.empty(); }, kQuietPeriod);
    EXPECT_TRUE(events.documents.empty());  // nothing more came from the ended view
    EXPECT_EQ(ViewWindow(), nullptr);
}

TEST_F(BrowserControl, NoViewWithoutAWindowToHoldIt)
{
    // A null parent must give no view at all, not a view without a window.
    EXPECT_EQ(CreateBrowserControlView(nullptr, {kViewRect, kViewId, &events}), nullptr);
}

TEST(ClearBrowserControlData, EmptiesTheCacheButKeepsTheCookies)
{
    ASSERT_TRUE(InitializeBrowserControlThread());
    // The .invalid top-level domain never resolves, so this entry exists only through the calls
    // below.
    const wchar_t kCached[] = L"http://cache-test.invalid/cached.html";
    wchar_t file[MAX_PATH] = {};
    ASSERT_TRUE(CreateUrlCacheEntryW(kCached, 0, L"html", file, 0));
    std::ofstream(std::filesystem::path(file)) << "<html></html>";
    const FILETIME never{};
    ASSERT_TRUE(CommitUrlCacheEntryW(kCached, file, never, never, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr, nullptr));
    ASSERT_TRUE(InternetSetCookieW(L"http://cache-test.invalid/", L"kept", L"yes; expires=Sat, 01-Jan-2050 00:00:00 GMT"));

    bool done = false;
    // The check that follows expects the callback to have run before ClearBrowserControlData
    // returns.
    ClearBrowserControlData([&] { done = true; });
    EXPECT_TRUE(done);

    DWORD size = 0;
    // Asked about a missing entry, GetUrlCacheEntryInfoW fails with ERROR_FILE_NOT_FOUND. An entry
    // that still existed would fail with ERROR_INSUFFICIENT_BUFFER instead, given a zero size.
    EXPECT_FALSE(GetUrlCacheEntryInfoW(kCached, nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    wchar_t cookie[256] = {};
    // The length is counted in characters, not bytes, which is what InternetGetCookieW takes for
    // its wide buffer.
    DWORD length = sizeof cookie / sizeof cookie[0];
    ASSERT_TRUE(InternetGetCookieW(L"http://cache-test.invalid/", nullptr, cookie, &length));
    EXPECT_NE(wcsstr(cookie, L"kept=yes"), nullptr);
}

}  // namespace
}  // namespace velmoor
