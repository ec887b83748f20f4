/*
 * Tests CWorkerThreads: JoinAll waits for running workers and afterwards refuses new ones,
 * SleepFor ends early once stopping begins, and the registry's destruction waits for its workers.
 * The last two tests check how a worker's message box meets the fake platform's message pumping
 * and its shutdown.
 */
#include <atomic>
#include <chrono>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "platform/CWorkerThreads.h"
#include "platform/MessageBox.h"
#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

using namespace std::chrono_literals;

// Long enough never to be reached on a loaded machine: the waits below end when the workers do.
constexpr auto kGenerousWait = std::chrono::milliseconds(60000);

TEST(WorkerThreads, JoinAllWaitsForRunningWorkersAndThenRefusesNewOnes)
{
    CWorkerThreads workers;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> finished{false};
    ASSERT_TRUE(workers.Start([released, &finished] {
        released.wait();
        finished = true;
    }));
    EXPECT_EQ(workers.Running(), 1u);
    // The zero wait fails while the worker is blocked, yet still puts the registry into its
    // stopping state.
    EXPECT_FALSE(workers.JoinAll(0ms)) << "a blocked worker outlasts a wait of nothing";
    EXPECT_TRUE(workers.Stopping());

    bool ranLate = false;
    EXPECT_FALSE(workers.Start([&ranLate] { ranLate = true; })) << "no new worker once stopping";

    release.set_value();
    EXPECT_TRUE(workers.JoinAll(kGenerousWait));
    EXPECT_TRUE(finished);
    EXPECT_EQ(workers.Running(), 0u);
    EXPECT_FALSE(ranLate);
}

TEST(WorkerThreads, LoopingWorkersEndWhenStoppingBegins)
{
    CWorkerThreads workers;
    std::atomic<int> rounds{0};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(workers.Start([&] {
            // SleepFor returns false when stopping begins rather than sleeping out the hour, so
            // the loop ends before any round is counted.
            while (workers.SleepFor(std::chrono::hours(1)))
                ++rounds;
        }));
    }
    EXPECT_TRUE(workers.JoinAll(kGenerousWait)) << "sleeping workers are woken, not waited out";
    EXPECT_EQ(rounds, 0);
    // Once stopping, SleepFor returns false at once.
    EXPECT_FALSE(workers.SleepFor(std::chrono::hours(1)));
}

TEST(WorkerThreads, TheRegistryGoesOnlyAfterItsWorkers)
{
    std::atomic<bool> finished{false};
    {
        CWorkerThreads workers;
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(workers.Start([] {}));  // ended ones are joined by later starts
        std::promise<void> release;
        // This worker blocks until release is set; finished being true after the closing brace
        // shows the destructor waited for it.
        ASSERT_TRUE(workers.Start([released = release.get_future().share(), &finished] {
            released.wait();
            finished = true;
        }));
        release.set_value();
    }
    EXPECT_TRUE(finished);
}

// A worker that asks the user-interface thread for a message box while the program ends gets
// its answer (no box) instead of waiting for a loop that no longer runs.
TEST(WorkerThreads, ShutDownAnswersAWorkerWaitingForTheUserInterfaceThread)
{
    CFakePlatform& platform = CFakePlatform::InstallNew();
    std::atomic<int> answer{0};
    ASSERT_TRUE(platform.Workers().Start([&answer] { answer = ShowMessageBox("done", "caption", MB_OK); }));
    // Nothing is pumped: shutdown answers the worker's pending box with IDCANCEL, never shows it,
    // and joins the workers within the wait.
    EXPECT_TRUE(platform.ShutDown(kGenerousWait));
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_TRUE(platform.ShownBoxes().empty());
    EXPECT_FALSE(platform.Workers().Start([] {}));
    // Puts a fresh platform in place of the shut-down one.
    CFakePlatform::InstallNew();
}

TEST(WorkerThreads, AMessageBoxFromAWorkerShowsWhileTheProgramRuns)
{
    CFakePlatform& platform = CFakePlatform::InstallNew();
    platform.ScriptAnswer(IDOK);
    std::promise<int> answer;
    std::future<int> answered = answer.get_future();
    ASSERT_TRUE(platform.Workers().Start([&answer] { answer.set_value(ShowMessageBox("done", "caption", MB_OK)); }));
    // Polls every millisecond, pumping between polls, until the worker has its answer.
    while (answered.wait_for(1ms) != std::future_status::ready)
        platform.PumpMessages();  // the message loop's part
    EXPECT_EQ(answered.get(), IDOK);
    ASSERT_EQ(platform.ShownBoxes().size(), 1u);
    EXPECT_EQ(platform.ShownBoxes()[0].text, "done");
    EXPECT_TRUE(platform.ShutDown(kGenerousWait));
}

}  // namespace
}  // namespace velmoor
