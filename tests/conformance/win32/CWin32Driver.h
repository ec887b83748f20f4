#pragma once
#include "conformance/IBackendDriver.h"

namespace velmoor::test {

// The Windows backend on the system of the process (under Wine: the suite's own Xvfb): the real
// loop turns, hot keys are pressed through the system's input, and the tray menu opens for real
// and is answered from the keyboard. No web engine runs pages under Wine.
class CWin32Driver : public IBackendDriver {
public:
    std::string Name() const override { return "win32"; }
    bool Install(std::string& whyNot) override;
    bool RunUntil(const std::function<bool()>& done) override;
    bool PressHotKey(UINT modifiers, UINT vk, std::string& whyNot) override;
    bool ChooseTrayCommand(const CTrayIcon& icon, UINT command, std::string& whyNot) override;
    bool CanRunPages(std::string& whyNot) override;
    void LetPageRun(const std::string& url, const std::vector<PageCall>& calls) override {}
};

}  // namespace velmoor::test
