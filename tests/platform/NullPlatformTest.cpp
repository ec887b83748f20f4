#include "platform/null/CNullPlatform.h"

#include <gtest/gtest.h>

#include "platform/CWnd.h"
#include "platform/MessageBox.h"

namespace velmoor {
namespace {

constexpr int kExitCode = 7;

class PlainWnd : public CWnd {
public:
    bool Create() { return CreateEx(0, "", WS_POPUP, {0, 0, 100, 100}, kNoWindow, 0); }
};

// Without a screen no one can choose: a box ends as one closed unread does.
TEST(NullPlatform, MessageBoxesAnswerAsClosedUnread)
{
    CNullPlatform::InstallNew();
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowMessageBox("text", "caption", c.type), c.answer) << c.type;
}

// Work a worker posts runs on the loop, delayed tasks run when due unless cancelled, and the
// loop ends with the exit code it was quit with.
TEST(NullPlatform, LoopRunsPostedWorkAndDelayedTasksUntilQuit)
{
    CNullPlatform& platform = CNullPlatform::InstallNew();
    bool cancelledRan = false;
    const unsigned cancelled = platform.StartDelayedTask(0, [&cancelledRan] { cancelledRan = true; });
    platform.CancelDelayedTask(cancelled);
    ASSERT_TRUE(platform.Workers().Start([] {
        Platform().PostTask([] { Platform().StartDelayedTask(1, [] { Platform().QuitMessageLoop(kExitCode); }); });
    }));
    EXPECT_EQ(platform.RunMessageLoop(), kExitCode);
    EXPECT_FALSE(cancelledRan);
}

// What needs a desktop is refused, so callers take their no-desktop path.
TEST(NullPlatform, RefusesWhatNeedsADesktop)
{
    CNullPlatform& platform = CNullPlatform::InstallNew();
    PlainWnd wnd;
    EXPECT_FALSE(wnd.Create());
    EXPECT_EQ(platform.CreateTrayIcon({}), nullptr);
    EXPECT_FALSE(platform.RegisterHotKey(kNoWindow, 1, MOD_CONTROL, 'K'));
    EXPECT_FALSE(platform.OpenUrl("https://www.example.com/"));
}

}  // namespace
}  // namespace velmoor
