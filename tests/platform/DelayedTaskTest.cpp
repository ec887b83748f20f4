/*
 * Checks that a CDelayedTask runs its callback once when the fake clock reaches its delay. It also
 * checks that a new Start replaces a pending one, that a callback may start the task again, and
 * that destroying the task cancels it.
 */
#include "platform/CDelayedTask.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

TEST(DelayedTask, RunsOnceWhenDueAndNeverForAnOwnerThatIsGone)
{
    CFakePlatform& platform = CFakePlatform::InstallNew();
    std::vector<int> ran;
    CDelayedTask task;
    task.Start(100, [&] { ran.push_back(1); });
    task.Start(50, [&] { ran.push_back(2); });  // replaces the first
    // The second Start counts 50 from now, so advancing 49 runs nothing and one more step runs
    // only the second callback.
    platform.AdvanceClock(49);
    EXPECT_TRUE(ran.empty());
    platform.AdvanceClock(1);
    EXPECT_EQ(ran, std::vector<int>{2});
    EXPECT_FALSE(task.IsPending());
    platform.AdvanceClock(1000);
    EXPECT_EQ(ran, std::vector<int>{2}) << "once";

    // A task may start its own timer again.
    task.Start(10, [&] {
        ran.push_back(3);
        task.Start(10, [&] { ran.push_back(4); });
    });
    // The outer callback runs at 10 and the Start inside it fires at 20, both within this one
    // advance.
    platform.AdvanceClock(20);
    EXPECT_EQ(ran, (std::vector<int>{2, 3, 4}));

    auto owner = std::make_unique<CDelayedTask>();
    owner->Start(10, [&] { ran.push_back(5); });
    owner.reset();
    platform.AdvanceClock(20);
    EXPECT_EQ(ran, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(platform.PendingDelayedTasks(), 0u);
}

}  // namespace
}  // namespace velmoor
