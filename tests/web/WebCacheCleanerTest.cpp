#include "web/WebCacheCleaner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

// An engine that takes the clearing request and never answers, as one whose loop has ended.
class SilentEnginePlatform : public CFakePlatform {
public:
    void ClearWebsiteData(std::function<void()> done) override { m_unanswered.push_back(std::move(done)); }
    bool Asked() const { return !m_unanswered.empty(); }

private:
    std::vector<std::function<void()>> m_unanswered;
};

// Far beyond the moment the worker notices the end, far below the clearing's own time-out.
constexpr auto kExitWait = std::chrono::seconds(30);

TEST(ClearWebEngineData, TheProgramsEndStopsTheWaitForTheEngine)
{
    auto owned = std::make_unique<SilentEnginePlatform>();
    SilentEnginePlatform& platform = *owned;
    CPlatform::Install(std::move(owned));
    ASSERT_TRUE(platform.Workers().Start(ClearWebEngineData));
    while (!platform.Asked())
        platform.PumpMessages();
    EXPECT_TRUE(platform.ShutDown(kExitWait)) << "the worker still waits for an engine that will not answer";
    CFakePlatform::InstallNew();
}

}  // namespace
}  // namespace velmoor
