#include "CFakeDriver.h"

#include <chrono>
#include <thread>

#include "tests/fake/CFakePlatform.h"

namespace velmoor::test {

namespace {

// Fake time per turn of the loop: short against every timer the suite sets.
constexpr std::int64_t kFakeStepMs = 1;
// Real time per turn, so that workers get to run between turns.
constexpr std::chrono::milliseconds kRealStep{1};
// Real time after which a condition that never came counts as failed.
constexpr std::chrono::seconds kPatience{20};

}  // namespace

std::unique_ptr<IBackendDriver> MakeFakeDriver()
{
    return std::make_unique<CFakeDriver>();
}

bool CFakeDriver::Install(std::string&)
{
    m_platform = &CFakePlatform::InstallNew();
    return true;
}

bool CFakeDriver::RunUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        m_platform->PumpMessages();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        m_platform->AdvanceClock(kFakeStepMs);
        std::this_thread::sleep_for(kRealStep);
    }
}

bool CFakeDriver::PressHotKey(UINT modifiers, UINT vk, std::string&)
{
    m_platform->PressHotKey(modifiers, vk);
    return true;
}

bool CFakeDriver::ChooseTrayCommand(const CTrayIcon& icon, UINT command, std::string& whyNot)
{
    for (const CFakeTrayIcon* live : m_platform->TrayIcons()) {
        if (live == &icon) {
            live->Choose(command);
            return true;
        }
    }
    whyNot = "the icon is not one of the fake backend's";
    return false;
}

void CFakeDriver::LetPageRun(const std::string& url, const std::vector<PageCall>& calls)
{
    if (m_platform->WebViews().empty())
        return;
    CFakeWebView* view = m_platform->WebViews().back();
    view->FireLoad(url);
    for (const PageCall& call : calls) {
        if (!view->ScriptCall(call.name, call.args))
            return;  // the page's script stops at the call that threw
    }
}

}  // namespace velmoor::test
