#pragma once
#include "IBackendDriver.h"

namespace velmoor {
class CFakePlatform;
}

namespace velmoor::test {

// The tests' fake backend: its clock moves on while the loop turns, and the test plays the user
// and the web engine on it.
class CFakeDriver : public IBackendDriver {
public:
    std::string Name() const override { return "fake"; }
    bool Install(std::string& whyNot) override;
    bool RunUntil(const std::function<bool()>& done) override;
    bool PressHotKey(UINT modifiers, UINT vk, std::string& whyNot) override;
    bool ChooseTrayCommand(const CTrayIcon& icon, UINT command, std::string& whyNot) override;
    void LetPageRun(const std::string& url, const std::vector<PageCall>& calls) override;

private:
    CFakePlatform* m_platform = nullptr;
};

}  // namespace velmoor::test
