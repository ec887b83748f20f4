/*
 * Checks the fake platform's global hot keys. A combination has at most one owner, and each
 * window's id can hold one combination. Combinations marked as held by another program are
 * refused, and a press reaches only the window that registered it. After unregistering, the
 * combination is free for any window again.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CWnd.h"
#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

// Records the hot keys that reach it as "id modifiers vk".
class HotKeyWnd : public CWnd {
public:
    std::vector<std::string> pressed;

    bool Create() { return CreateEx(0, "", WS_POPUP, {0, 0, 10, 10}, kNoWindow, 0); }

protected:
    void OnHotKey(UINT id, UINT modifiers, UINT vk) override
    {
        pressed.push_back(std::to_string(id) + " " + std::to_string(modifiers) + " " + std::to_string(vk));
    }
};

using Presses = std::vector<std::string>;

TEST(GlobalHotKeys, EachCombinationAndEachIdHasOneOwnerAndOnlyFreeKeysAreTaken)
{
    CFakePlatform& platform = CFakePlatform::InstallNew();
    HotKeyWnd first;
    HotKeyWnd second;
    ASSERT_TRUE(first.Create());
    ASSERT_TRUE(second.Create());
    // Stands for another program holding Ctrl+Q.
    platform.MarkHotKeyTaken(MOD_CONTROL, 'Q');
    struct Step {
        const char* what;
        HotKeyWnd* wnd;
        int id;
        UINT modifiers;
        UINT vk;
        bool registered;
    };
    const Step steps[] = {
        {"a free combination", &first, 1, 0, VK_F10, true},
        {"the same combination for another window", &second, 1, 0, VK_F10, false},
        {"another combination under an id in use", &first, 1, MOD_ALT, 'Q', false},
        {"another id", &first, 2, MOD_ALT, 'Q', true},
        {"a combination another program holds", &second, 1, MOD_CONTROL, 'Q', false},
        {"the same id in another window", &second, 1, MOD_SHIFT, 'Q', true},
    };
    for (const Step& s : steps)
        EXPECT_EQ(platform.RegisterHotKey(s.wnd->GetSafeHwnd(), s.id, s.modifiers, s.vk), s.registered) << s.what;
    // F10 for the first window under id 1, Alt+Q for it under id 2, and Shift+Q for the second
    // window under id 1.
    EXPECT_EQ(platform.RegisteredHotKeyCount(), 3u);

    platform.PressHotKey(0, VK_F10);
    // Ctrl+Q belongs to no window here, so this press reaches neither.
    platform.PressHotKey(MOD_CONTROL, 'Q');
    platform.PressHotKey(MOD_SHIFT, 'Q');
    // Entries read id, modifiers, key code: 121 is F10, and 4 with 81 is Shift with Q.
    EXPECT_EQ(first.pressed, (Presses{"1 0 121"}));
    EXPECT_EQ(second.pressed, (Presses{"1 4 81"}));

    EXPECT_TRUE(platform.UnregisterHotKey(first.GetSafeHwnd(), 1));
    EXPECT_FALSE(platform.UnregisterHotKey(first.GetSafeHwnd(), 1)) << "once";
    EXPECT_FALSE(platform.IsHotKeyRegistered(0, VK_F10));
    platform.PressHotKey(0, VK_F10);
    EXPECT_EQ(first.pressed.size(), 1u) << "released: no longer ours";
    EXPECT_TRUE(platform.RegisterHotKey(second.GetSafeHwnd(), 2, 0, VK_F10)) << "free again";
    platform.PressHotKey(0, VK_F10);
    EXPECT_EQ(second.pressed, (Presses{"1 4 81", "2 0 121"}));
}

}  // namespace
}  // namespace velmoor
