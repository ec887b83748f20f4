// A start while the program already runs: after the start delay it hands its word over and ends
// with exit code 0, creating no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CKestrel.h"
#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

// Records the claim among the start's other steps and answers that another copy took it.
class RunningElsewhere : public ISingleInstance {
public:
    explicit RunningElsewhere(std::vector<std::string>& steps) : m_steps(steps) {}
    Claim ClaimOrHandOver(const std::string& commandWord, RequestHandler) override
    {
        m_steps.push_back("hand over " + commandWord);
        return Claim::HandedOver;
    }

private:
    std::vector<std::string>& m_steps;
};

TEST(KestrelStart, AStartTheRunningProgramTookEndsWithCodeZeroAndNoWindow)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {{"ns"}, {"hand over ns", "exit 0"}},
        {{"ns", "2"}, {"sleep 120000", "hand over ns", "exit 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        CFakePlatform::InstallNew();
        std::vector<std::string> steps;
        CKestrel app;
        app.Sleep = [&](std::uint32_t ms) { steps.push_back("sleep " + std::to_string(ms)); };
        app.Exit = [&](int code) { steps.push_back("exit " + std::to_string(code)); };
        app.MakeSingleInstance = [&] { return std::make_unique<RunningElsewhere>(steps); };
        std::vector<std::string> argv{"/opt/velmoor/velmoor"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(app.Run(argv), 0);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
}

}  // namespace
}  // namespace velmoor
