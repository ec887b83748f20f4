#include <atomic>
#include <future>

#include "LauncherFixture.h"
#include "platform/CWinApp.h"
#include "support/BrowserCache.h"
#include "ui/launcher/LauncherIds.h"
#include "web/WebCacheCleaner.h"

namespace velmoor::test {
namespace {

// Set as the cleaner's work ends, the last its worker does for it. (A thread-local marker would
// show the thread's very end, but MinGW's runtime may destroy thread-locals after a join returns.)
struct CleanerEndMarker {
    std::atomic<bool>& ended;
    ~CleanerEndMarker() { ended = true; }
};

// The program's run on the headless backend: the launcher as main window, the user choosing
// "清除缓存" and then "退出" from the tray. The exit happens while the clearing still runs:
// the cache cleaner only returns once the application is on its way out.
class TrayClearingApp : public CWinApp {
public:
    TrayClearingApp(std::string moduleFolder, std::promise<void>& exiting)
        : m_folder(std::move(moduleFolder)), m_exiting(exiting)
    {
    }

    BOOL InitInstance() override
    {
        auto* launcher = new CMainWnd(CMainWnd::kStartNormal, m_folder);  // deletes itself
        m_pMainWnd = launcher;
        launcher->ShowWindow(SW_SHOW);
        launcher->PostMsg(WM_COMMAND, ID_TRAY_CLEAR_CACHE);
        launcher->PostMsg(WM_COMMAND, ID_TRAY_EXIT);
        return TRUE;
    }

    int ExitInstance() override
    {
        m_exiting.set_value();
        return 0;
    }

private:
    std::string m_folder;
    std::promise<void>& m_exiting;
};

class LauncherWorkers : public LauncherFixture {
protected:
    void SetUp() override
    {
        LauncherFixture::SetUp();
        InstallWebCacheCleaner();  // once per process: installed now, it cannot replace ours later
    }
    void TearDown() override
    {
        SetBrowserCacheCleaner(ClearWebEngineData);
        LauncherFixture::TearDown();
    }
};

TEST_F(LauncherWorkers, TheExitWaitsForARunningCacheClearing)
{
    std::promise<void> exiting;
    std::atomic<bool> cleanerRan{false};
    std::atomic<bool> workerEnded{false};
    SetBrowserCacheCleaner([&, exited = exiting.get_future().share()] {
        const CleanerEndMarker marker{workerEnded};
        cleanerRan = true;
        exited.wait();
    });
    TrayClearingApp app(ModuleFolder(), exiting);
    EXPECT_EQ(app.Run({"velmoor", "ns"}), 0);
    EXPECT_TRUE(cleanerRan);
    EXPECT_TRUE(workerEnded) << "the clearing worker outlived the program's run";
    EXPECT_EQ(Platform().Workers().Running(), 0u) << "a worker still counts as running after the run";
    EXPECT_TRUE(platform->ShownBoxes().empty()) << "no result box once the program has ended";
    EXPECT_EQ(g_pMainWnd, nullptr);
}

}  // namespace
}  // namespace velmoor::test
