#include <string>

#include <gtest/gtest.h>

#include "support/FileUtils.h"

namespace velmoor {
namespace {

// The program's folder and name come apart at the system's own separator, as the settings file
// beside the program and the installer's name depend on.
TEST(ProgramFolder, SplitsTheProgramPathAtItsLastSeparator)
{
    const std::string path = GetProgramPath();
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(path.empty());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder + BaseName(path), path);
    EXPECT_EQ(BaseName(path).rfind("test_support", 0), 0u);
    EXPECT_EQ(GetProgramTitle(), "test_support");
}

}  // namespace
}  // namespace velmoor
