// One program per user and folder. The mutex belongs to the thread that claims it, so the later
// starts here claim on threads of their own; a killed owner is a child process of this program.
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "WinScratch.h"
#include "system/FileSystem.h"
#include "system/ISingleInstance.h"
#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

namespace velmoor::test {
namespace {

using Claim = ISingleInstance::Claim;

// The folder a child claims for, given in its environment; the event it sets once it owns it.
constexpr const wchar_t* kChildFolderVariable = L"VELMOOR_TEST_OWNER_FOLDER";
constexpr const wchar_t* kChildReadyVariable = L"VELMOOR_TEST_OWNER_READY";
// Waits that only a broken machine reaches: they end a hung test, they time nothing.
constexpr DWORD kHangGuardMs = 60000;

// The words an owner received, for the test's thread to wait on.
class CReceivedWords {
public:
    ISingleInstance::RequestHandler Handler()
    {
        return [this](const std::string& word) {
            const std::lock_guard lock(m_mutex);
            m_words.push_back(word);
            m_changed.notify_all();
        };
    }
    std::vector<std::string> WaitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(kHangGuardMs), [&] { return m_words.size() >= count; });
        return m_words;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_words;
};

// A later start: claims on a thread of its own, as another process's main thread would.
Claim ClaimElsewhere(const std::string& folder, const std::string& word)
{
    Claim claim = Claim::Unavailable;
    std::thread start([&] {
        const auto instance = CreateSingleInstance(folder);
        claim = instance->ClaimOrHandOver(word, [](const std::string&) {});
    });
    start.join();
    return claim;
}

TEST(WinSingleInstance, ALaterStartHandsItsWordToTheOwner)
{
    WinScratch scratch("velmoor-单实例");
    const std::string folder = scratch / "程序";
    CReceivedWords received;
    const auto owner = CreateSingleInstance(folder);
    ASSERT_EQ(owner->ClaimOrHandOver("", received.Handler()), Claim::Owner);
    EXPECT_EQ(ClaimElsewhere(folder, "-hh"), Claim::HandedOver);
    EXPECT_EQ(ClaimElsewhere(folder + "\\", "ns 游戏"), Claim::HandedOver) << "the same folder";
    EXPECT_EQ(ClaimElsewhere(folder, std::string(5000, 'x')), Claim::HandedOver) << "cut, not refused";
    EXPECT_EQ(received.WaitFor(3), (std::vector<std::string>{"-hh", "ns 游戏", std::string(1024, 'x')}));
    EXPECT_EQ(ClaimElsewhere(scratch / "另一个", ""), Claim::Owner) << "another folder is another program";
}

TEST(WinSingleInstance, AnOwnerThatWentLeavesTheLockFree)
{
    WinScratch scratch("velmoor-单实例");
    const std::string folder = scratch / "程序";
    {
        const auto owner = CreateSingleInstance(folder);
        ASSERT_EQ(owner->ClaimOrHandOver("", [](const std::string&) {}), Claim::Owner);
    }
    EXPECT_EQ(ClaimElsewhere(folder, ""), Claim::Owner);
}

// Run as a child by the next test: claims, tells the parent, and waits to be killed.
TEST(WinSingleInstanceChild, HoldsTheLockUntilKilled)
{
    // Read wide: the C runtime's narrow copy of the environment loses the Chinese folder name.
    wchar_t ready[MAX_PATH] = L"";
    wchar_t folder[MAX_PATH] = L"";
    if (::GetEnvironmentVariableW(kChildFolderVariable, folder, MAX_PATH) == 0
        || ::GetEnvironmentVariableW(kChildReadyVariable, ready, MAX_PATH) == 0)
        GTEST_SKIP() << "only as the killed owner of AKilledOwnersLockDoesNotBlock";
    const auto owner = CreateSingleInstance(Utf8Text(folder));
    ASSERT_EQ(owner->ClaimOrHandOver("", [](const std::string&) {}), Claim::Owner);
    const CWinHandle event(::OpenEventW(EVENT_MODIFY_STATE, FALSE, ready));
    ::SetEvent(event.Get());
    ::Sleep(kHangGuardMs);
}

TEST(WinSingleInstance, AKilledOwnersLockDoesNotBlock)
{
    WinScratch scratch("velmoor-单实例");
    const std::string folder = scratch / "程序";
    const std::wstring readyName = L"Local\\velmoor-test-ready-" + std::to_wstring(::GetCurrentProcessId());
    const CWinHandle ready(::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
    ASSERT_TRUE(ready.Valid());
    ::SetEnvironmentVariableW(kChildFolderVariable, WideText(folder).c_str());
    ::SetEnvironmentVariableW(kChildReadyVariable, readyName.c_str());
    std::wstring commandLine = L"\"" + WideText(GetProgramPath()) + L"\" --gtest_filter=WinSingleInstanceChild.*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    ::SetEnvironmentVariableW(kChildFolderVariable, nullptr);
    ::SetEnvironmentVariableW(kChildReadyVariable, nullptr);
    const CWinHandle process(child.hProcess);
    const CWinHandle thread(child.hThread);
    const HANDLE waits[] = {ready.Get(), process.Get()};
    ASSERT_EQ(::WaitForMultipleObjects(2, waits, FALSE, kHangGuardMs), WAIT_OBJECT_0) << "the child owns the lock";
    EXPECT_EQ(ClaimElsewhere(folder, "-hh"), Claim::HandedOver) << "to the living child";
    ::TerminateProcess(process.Get(), 1);
    ASSERT_EQ(::WaitForSingleObject(process.Get(), kHangGuardMs), WAIT_OBJECT_0);
    EXPECT_EQ(ClaimElsewhere(folder, ""), Claim::Owner);
}

}  // namespace
}  // namespace velmoor::test
