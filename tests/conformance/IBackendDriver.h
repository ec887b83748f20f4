#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CTrayIcon.h"
#include "platform/WinTypes.h"

namespace velmoor::test {

// One call page script makes on `window.external`, with string arguments.
struct PageCall {
    std::string name;
    std::vector<std::string> args;
};

// What the conformance suite needs of a backend beyond the framework's own calls: a fresh
// install, a turn of its loop, and the user's or the engine's part where the backend lets a test
// play it. A backend that cannot play a part answers false with the reason, and the case skips.
class IBackendDriver {
public:
    virtual ~IBackendDriver() = default;

    virtual std::string Name() const = 0;
    // Installs a fresh backend of this kind as the process's; false, with the reason, when it
    // cannot run here.
    virtual bool Install(std::string& whyNot) = 0;
    // Runs the backend's loop until `done` holds; false when the backend's patience ran out.
    virtual bool RunUntil(const std::function<bool()>& done) = 0;
    // The user presses `modifiers` + `vk` anywhere on the desktop.
    virtual bool PressHotKey(UINT modifiers, UINT vk, std::string& whyNot) = 0;
    // The user picks the item of `command` in `icon`'s menu.
    virtual bool ChooseTrayCommand(const CTrayIcon& icon, UINT command, std::string& whyNot) = 0;
    // Whether a web view's engine runs pages here at all; false, with the reason, skips the page
    // cases.
    virtual bool CanRunPages(std::string& whyNot) { return true; }
    // The newest web view's engine loads `url` and runs its script, which makes `calls` in order
    // and stops at the first that fails. A real engine runs the page itself.
    virtual void LetPageRun(const std::string& url, const std::vector<PageCall>& calls) = 0;
};

using BackendFactory = std::function<std::unique_ptr<IBackendDriver>()>;

std::unique_ptr<IBackendDriver> MakeFakeDriver();
std::unique_ptr<IBackendDriver> MakeGtkDriver();
std::unique_ptr<IBackendDriver> MakeWin32Driver();

}  // namespace velmoor::test
