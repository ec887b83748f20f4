#pragma once
#include "IBackendDriver.h"

namespace velmoor::test {

// The GTK backend on the X display of the environment (the suite's own Xvfb): the real loop
// turns, the real engine loads pages, and the tray menu's items are activated as a click would.
class CGtkDriver : public IBackendDriver {
public:
    std::string Name() const override { return "gtk"; }
    bool Install(std::string& whyNot) override;
    bool RunUntil(const std::function<bool()>& done) override;
    bool PressHotKey(UINT modifiers, UINT vk, std::string& whyNot) override;
    bool ChooseTrayCommand(const CTrayIcon& icon, UINT command, std::string& whyNot) override;
    void LetPageRun(const std::string& url, const std::vector<PageCall>& calls) override {}
};

}  // namespace velmoor::test
