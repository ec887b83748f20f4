#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "system/CTerminationDeferral.h"

namespace velmoor {
namespace {

// Each case runs in a child process of its own: the requests end it.
TEST(TerminationDeferralDeathTest, ARequestEndsTheProcessWithExitCodeZero)
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                CTerminationDeferral::EndProcessOnTermination();
                std::raise(sig);
                std::abort();
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(TerminationDeferralDeathTest, AFileBeingWrittenIsFinishedFirst)
{
    EXPECT_EXIT(
        {
            CTerminationDeferral::EndProcessOnTermination();
            {
                const CTerminationDeferral outer;
                {
                    const CTerminationDeferral inner;
                    std::raise(SIGTERM);
                }
                std::fputs("outer write finished", stderr);
            }
            std::abort();  // the request ends the process when the last deferral goes
        },
        ::testing::ExitedWithCode(0), "outer write finished");
}

}  // namespace
}  // namespace velmoor
