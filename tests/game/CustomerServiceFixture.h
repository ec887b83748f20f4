#pragma once
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "GameWindowFixture.h"
#include "common/ScopedEnv.h"
#include "common/LocalHttpServer.h"
#include "ui/game/CSupportChatLink.h"
#include "ui/game/CVipmsgWnd.h"

namespace velmoor::test {

// The controls of a stand-in plug-in library (tests/game/plugin).
struct FakePlugin {
    explicit FakePlugin(const char* path)
    {
        void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);  // the same handle the program gets
        if (handle == nullptr)
            return;
        reset = reinterpret_cast<void (*)(int, int, const char*)>(dlsym(handle, "fake_reset"));
        calls = reinterpret_cast<const char* (*)()>(dlsym(handle, "fake_calls"));
        notify = reinterpret_cast<int (*)(const char*)>(dlsym(handle, "fake_notify"));
        service = reinterpret_cast<void (*)(int, int, int)>(dlsym(handle, "fake_service"));
        awaitHeld = reinterpret_cast<int (*)(int)>(dlsym(handle, "fake_await_held"));
        state = reinterpret_cast<int (*)(int)>(dlsym(handle, "fake_state"));
    }
    bool Loaded() const { return reset && calls && notify && service && awaitHeld && state; }
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> lines;
        std::string all = calls();
        for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(all.substr(start, end - start));
        return lines;
    }
    void (*reset)(int initResult, int accountResult, const char* link) = nullptr;
    const char* (*calls)() = nullptr;
    int (*notify)(const char* link) = nullptr;
    void (*service)(int forgotten, int unreachable, int holding) = nullptr;
    int (*awaitHeld)(int count) = nullptr;
    int (*state)(int state) = nullptr;
};

// Time for the customer-service workers: short pauses (flash steps, visibility polls) pass at
// once; a long one (the heartbeat's) is recorded and lasts until the test lets it end.
class FakeSleeper {
public:
    static constexpr std::chrono::milliseconds kLong{1000};

    bool Sleep(std::chrono::milliseconds duration)
    {
        if (duration < kLong) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard<std::mutex> lock(m_lock);
            return !m_stopped;
        }
        std::unique_lock<std::mutex> lock(m_lock);
        m_long.push_back(duration);
        const std::size_t mine = m_long.size();
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_released >= mine || m_stopped; });
        return !m_stopped;
    }
    // The long pauses asked for so far.
    std::vector<std::chrono::milliseconds> Long()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_long;
    }
    // Ends every long pause asked for so far.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = m_long.size();
        m_changed.notify_all();
    }
    // Every pause from now on ends at once with "stop".
    void Stop()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopped = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::chrono::milliseconds> m_long;
    std::size_t m_released = 0;
    bool m_stopped = false;
};

// A game window with the complete stand-in plug-in and a portal that answers heartbeats with
// `heartbeatReply`.
class CustomerServiceFixture : public GameWindowFixture {
protected:
    void SetUp() override
    {
        GameWindowFixture::SetUp();
        ASSERT_TRUE(plugin.Loaded());
        ASSERT_TRUE(partial.Loaded());
        plugin.reset(1, 1, kLink);
        partial.reset(1, 1, kLink);
        CSupportChatLink::SetLibraryPath(FAKE_SUPPORTCHAT);
    }

    void TearDown() override
    {
        sleeper.Stop();
        GameWindowFixture::TearDown();
        WaitForWorkers();
    }

    CVavedGame& Open()
    {
        CVavedGame& g = GameWindowFixture::Open();
        service = g.CustomerService();
        service->sleep = [this](std::chrono::milliseconds d) { return sleeper.Sleep(d); };
        return g;
    }

    // Runs the user-interface side until `done` holds; false if it never does.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            platform->PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        platform->PumpMessages();
        return true;
    }

    // Lets time pass for the workers until all have ended.
    void WaitForWorkers()
    {
        if (!service)
            return;
        EXPECT_TRUE(PumpUntil([&] {
            sleeper.Release();
            return service->workers == 0;
        })) << "a worker never ended";
    }

    // Takes the record and waits for the plug-in's answer to the registration.
    void Register(const char* record = kRecord)
    {
        game->SetVipInfo(record);
        ASSERT_TRUE(PumpUntil([&] { return !game->IsRegistering(); }));
    }

    void ClickBadge()
    {
        Down(In(kVipBadge));
        Up(In(kVipBadge));
    }

    // Waits for the link request under way to end and its answer to reach the window.
    bool AwaitLink()
    {
        return PumpUntil([&] { return !game->IsAskingForLink(); });
    }

    CFakeWebView* NoticeView() const { return platform->WebView(CVipmsgWnd::kBrowserId); }

    std::size_t Heartbeats() const
    {
        std::size_t count = 0;
        for (const std::string& request : portal.Requests())
            count += request.find("c=heartbeat") != std::string::npos ? 1 : 0;
        return count;
    }

    // The lines of the stand-in's log that begin with `call`.
    std::vector<std::string> CallsOf(const FakePlugin& fake, const std::string& call) const
    {
        std::vector<std::string> found;
        for (const std::string& line : fake.Calls())
            if (line.rfind(call, 0) == 0)
                found.push_back(line);
        return found;
    }

    static constexpr const char* kRecord = "player|10001|tavu|7|name|vip|extra|";
    static constexpr const char* kLink = "http://chat.example/p/10001";

    FakePlugin plugin{FAKE_SUPPORTCHAT};
    FakePlugin partial{FAKE_SUPPORTCHAT_PARTIAL};
    FakeSleeper sleeper;
    std::mutex replyLock;
    std::string heartbeatReply = "1";
    LocalHttpServer portal{[this](const std::string&) -> std::optional<std::string> {
        std::lock_guard<std::mutex> lock(replyLock);
        return LocalHttpServer::Response("200 OK", heartbeatReply);
    }};
    ScopedEnv portalOverride{"VELMOOR_PORTAL", portal.Origin()};
    std::shared_ptr<CCustomerServiceState> service;
};

}  // namespace velmoor::test
