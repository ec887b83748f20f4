#include "conformance/win32/CWin32Driver.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/win32/CWin32Platform.h"
#include "platform/win32/CWin32TrayIcon.h"

namespace velmoor::test {

namespace {

// How often a waiting loop wakes to look at the condition again.
constexpr UINT kPollMs = 10;
// Real time after which a condition that never came counts as failed.
constexpr std::chrono::seconds kPatience{30};
// How long an opened menu may wait for the keys that answer it before it is closed unanswered.
constexpr UINT kMenuPatienceMs = 10000;

// A repeating wake-up of the thread's loop for as long as it is held.
class PollTimer {
public:
    PollTimer() : m_id(::SetTimer(nullptr, 0, kPollMs, nullptr)) {}
    ~PollTimer() { ::KillTimer(nullptr, m_id); }
    PollTimer(const PollTimer&) = delete;
    PollTimer& operator=(const PollTimer&) = delete;

private:
    UINT_PTR m_id;
};

INPUT KeyInput(UINT vk, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(vk);
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

}  // namespace

std::unique_ptr<IBackendDriver> MakeWin32Driver()
{
    return std::make_unique<CWin32Driver>();
}

bool CWin32Driver::Install(std::string& whyNot)
{
    auto platform = CWin32Platform::Create();
    if (!platform) {
        whyNot = "the Windows backend's own window could not be made";
        return false;
    }
    CPlatform::Install(std::move(platform));
    return true;
}

bool CWin32Driver::RunUntil(const std::function<bool()>& done)
{
    const PollTimer poll;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG msg{};
        if (::GetMessageW(&msg, nullptr, 0, 0) <= 0)
            return false;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

bool CWin32Driver::PressHotKey(UINT modifiers, UINT vk, std::string& whyNot)
{
    std::vector<UINT> keys;
    if (modifiers & MOD_CONTROL)
        keys.push_back(VK_CONTROL);
    if (modifiers & MOD_ALT)
        keys.push_back(VK_MENU);
    if (modifiers & MOD_SHIFT)
        keys.push_back(VK_SHIFT);
    keys.push_back(vk);
    std::vector<INPUT> inputs;
    for (const UINT key : keys)
        inputs.push_back(KeyInput(key, false));
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        inputs.push_back(KeyInput(*key, true));
    if (::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) {
        whyNot = "the system refused the key presses (SendInput)";
        return false;
    }
    return true;
}

bool CWin32Driver::ChooseTrayCommand(const CTrayIcon& icon, UINT command, std::string& whyNot)
{
    const std::vector<TrayMenuItem>& menu = icon.Params().menu;
    const auto item = std::find_if(menu.begin(), menu.end(), [command](const TrayMenuItem& i) { return i.command == command; });
    if (item == menu.end()) {
        whyNot = "the icon's menu has no such command";
        return false;
    }
    // Queued before the menu opens, the keys reach it from inside its own loop: down to the item
    // (the first press selects the first item), then Enter.
    const auto* trayIcon = dynamic_cast<const CWin32TrayIcon*>(&icon);
    if (trayIcon == nullptr) {
        whyNot = "not an icon of the Windows backend";
        return false;
    }
    const auto presses = static_cast<int>(item - menu.begin()) + 1;
    const HWND target = trayIcon->Handle();
    Platform().PostTask([presses, target] {
        for (int i = 0; i < presses; ++i)
            ::PostMessageW(target, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(target, WM_KEYDOWN, VK_RETURN, 0);
    });
    const unsigned giveUp = Platform().StartDelayedTask(kMenuPatienceMs, [] { ::EndMenu(); });
    // The user's right click asked for the menu; the program opens it.
    const_cast<CTrayIcon&>(icon).PopupMenu();
    Platform().CancelDelayedTask(giveUp);
    return true;
}

bool CWin32Driver::CanRunPages(std::string& whyNot)
{
    whyNot = "no HTML engine for the browser control here (Wine has none installed); the web view's own tests cover "
             "its script calls";
    return false;
}

}  // namespace velmoor::test
