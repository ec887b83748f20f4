/*
 * Checks the Windows process and shared-library services against the running test program itself.
 * The process list must hold this program as the current user's, and a search for other processes
 * of the same program must leave this process out. Starting a missing program fails. Libraries
 * load by system name, resolve known exports only, and report an error text when loading fails.
 */
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "system/FileSystem.h"
#include "system/Processes.h"
#include "system/ProgramProcesses.h"
#include "system/SharedLibrary.h"

namespace velmoor::test {
namespace {

TEST(WinProcesses, TheListHoldsThisProcessAsTheUsers)
{
    std::vector<stRunningProcess> processes;
    ASSERT_TRUE(ListRunningProcesses(processes));
    const auto self = std::find_if(processes.begin(), processes.end(), [](const stRunningProcess& p) {
        // Compared without case, since Windows file names do not depend on case.
        return ::_stricmp(p.fileName.c_str(), "test_systemwin.exe") == 0;
    });
    ASSERT_NE(self, processes.end());
    EXPECT_TRUE(self->currentUser);
}

TEST(WinProcesses, ThisProgramsOtherProcessesLeaveThisOneOut)
{
    const std::vector<ProcessId> others = FindProcessesOfProgram(GetProgramPath());
    // This process may be in the list zero times only, and an empty program path finds nothing.
    EXPECT_EQ(std::count(others.begin(), others.end(), ::GetCurrentProcessId()), 0);
    EXPECT_TRUE(FindProcessesOfProgram("").empty());
    EXPECT_FALSE(StartDetachedProcess("C:\\无\\none.exe", {}, "C:\\"));
}

TEST(WinSharedLibrary, LoadsBySystemNameAndReportsWhyNot)
{
    EXPECT_EQ(SharedLibraryFileName("SupportChat"), "SupportChat.dll");
    const auto library = OpenSharedLibrary("kernel32.dll", LibraryUnload::WithHolder);
    ASSERT_TRUE(library);
    EXPECT_NE(library->FindFunction("GetTickCount"), nullptr);
    EXPECT_EQ(library->FindFunction("NoSuchExport"), nullptr);
    EXPECT_TRUE(IsSharedLibraryLoaded("kernel32.dll"));
    std::string error;
    // Passing the error pointer asks for the reason, which must not be empty after a failed load.
    EXPECT_FALSE(OpenSharedLibrary("C:\\无\\none.dll", LibraryUnload::WithHolder, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(IsSharedLibraryLoaded("C:\\无\\none.dll"));
}

}  // namespace
}  // namespace velmoor::test
