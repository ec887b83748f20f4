#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "system/ProgramProcesses.h"

namespace velmoor {
namespace {

// An id that the system reads as a whole process group (0 is the caller's own) names no single
// process: ending it must touch nobody. The child runs in a group of its own, so that a fault
// ends no more than the child itself.
TEST(ProgramProcessesDeathTest, IdsThatNameAGroupEndNoProcess)
{
    EXPECT_EXIT(
        {
            ::setpgid(0, 0);
            const ProcessId ownGroupNegated = static_cast<ProcessId>(-::getpgrp());
            for (const ProcessId id : {ProcessId{0}, ownGroupNegated}) {
                AskProcessToEnd(id);
                ForceProcessToEnd(id);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velmoor
