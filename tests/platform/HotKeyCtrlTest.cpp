/*
 * Checks the hot key field and its helpers. HotKeyName spells a key code and HOTKEYF flags as
 * text, and IsAcceptedHotKey decides which combinations may be taken. CHotKeyCtrl is fed key
 * presses through OnKeyDown and set through SetHotKey. The field tests build a parent window and a
 * child field on a fake platform and read the field back as code/flags.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/CHotKeyCtrl.h"
#include "platform/CWnd.h"
#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

TEST(HotKeyName, NamesCombinationsAsTheFrameworkControlDoes)
{
    struct Case {
        UINT vk;
        UINT flags;
        const char* name;
    };
    // Modifiers are named in the order Ctrl, Shift, Alt whatever the flag order, and a zero code
    // names nothing even with flags set. 0x24 is Home only with HOTKEYF_EXT and the keypad 7
    // without it.
    const Case cases[] = {
        {VK_F10, 0, "F10"},
        {'A', HOTKEYF_CONTROL | HOTKEYF_SHIFT, "Ctrl + Shift + A"},
        {'1', HOTKEYF_ALT | HOTKEYF_SHIFT | HOTKEYF_CONTROL, "Ctrl + Shift + Alt + 1"},
        {VK_F1 + 23, HOTKEYF_ALT, "Alt + F24"},
        {VK_SPACE, HOTKEYF_CONTROL, "Ctrl + Space"},
        {VK_RETURN, 0, "Enter"},
        {VK_ESCAPE, 0, "Esc"},
        {0x24, HOTKEYF_EXT, "Home"},
        {0x24, 0, "Num 7"},
        {VK_DELETE, HOTKEYF_EXT | HOTKEYF_SHIFT, "Shift + Delete"},
        {0x63, 0, "Num 3"},
        {0xBA, HOTKEYF_CONTROL, "Ctrl + ;"},
        {0, HOTKEYF_CONTROL, ""},
        {0xE5, 0, ""},  // a code no key of a PC keyboard has
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotKeyName(c.vk, c.flags), c.name) << c.vk << "/" << c.flags;
}

TEST(IsAcceptedHotKey, TakesOnlyKeysThatCanBeGrabbedForTheWholeDesktop)
{
    constexpr UINT kCtrl = HOTKEYF_CONTROL;
    constexpr UINT kAlt = HOTKEYF_ALT;
    constexpr UINT kShift = HOTKEYF_SHIFT;
    struct Case {
        const char* what;
        UINT vk;
        UINT flags;
        bool accepted;
    };
    // Without Ctrl or Alt only F1 to F12 are accepted, and F13 and above need Ctrl or Alt.
    const Case cases[] = {
        // F1-F12 alone or with any modifiers.
        {"F1", VK_F1, 0, true},
        {"F10", VK_F10, 0, true},
        {"F12", VK_F1 + 11, 0, true},
        {"Shift + F5", VK_F1 + 4, kShift, true},
        {"Ctrl + Shift + Alt + F12", VK_F1 + 11, kCtrl | kShift | kAlt, true},
        // Any other key with Ctrl or Alt.
        {"Ctrl + Alt + K", 'K', kCtrl | kAlt, true},
        {"Ctrl + K", 'K', kCtrl, true},
        {"Alt + 7", '7', kAlt, true},
        {"Ctrl + Shift + B", 'B', kCtrl | kShift, true},
        {"Ctrl + Space", VK_SPACE, kCtrl, true},
        {"Alt + Home", 0x24, kAlt, true},
        {"Ctrl + ;", 0xBA, kCtrl, true},
        {"Ctrl + F13", VK_F1 + 12, kCtrl, true},
        {"Alt + Num 5", 0x65, kAlt, true},
        // Keys that are typed, alone or with Shift alone.
        {"K", 'K', 0, false},
        {"Shift + K", 'K', kShift, false},
        {"5", '5', 0, false},
        {"Shift + 5", '5', kShift, false},
        {"Space", VK_SPACE, 0, false},
        {"Shift + Space", VK_SPACE, kShift, false},
        {";", 0xBA, 0, false},
        {"Shift + /", 0xBF, kShift, false},
        {"Num 5", 0x65, 0, false},
        {"Enter", VK_RETURN, 0, false},
        {"Tab", VK_TAB, 0, false},
        {"Shift + Tab", VK_TAB, kShift, false},
        {"Esc", VK_ESCAPE, 0, false},
        {"Home", 0x24, 0, false},
        {"Backspace", VK_BACK, 0, false},
        {"F13 alone", VK_F1 + 12, 0, false},
        {"Shift + F24", VK_F1 + 23, kShift, false},
        // Keys the field cannot name or that are modifiers alone, whatever is held.
        {"Ctrl alone", VK_CONTROL, kCtrl, false},
        {"Alt alone", VK_MENU, kAlt, false},
        {"Shift alone", VK_SHIFT, kShift, false},
        {"a code without a key", 0xE5, kCtrl, false},
        {"no key", 0, kCtrl | kAlt, false},
        {"a code beyond a byte", 0x141, kCtrl, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAcceptedHotKey(c.vk, c.flags), c.accepted) << c.what;
}

class HotKeyField : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform = &CFakePlatform::InstallNew();
        ASSERT_TRUE(parent.CreateEx(0, "parent", WS_POPUP, {0, 0, 200, 100}, kNoWindow, 0));
        ASSERT_TRUE(field.Create(0, {10, 10, 90, 30}, &parent, 127));
    }
    std::string Key() const
    {
        UINT vk = 0;
        UINT flags = 0;
        field.GetHotKey(vk, flags);
        // Flags are HOTKEYF bits (Shift 1, Ctrl 2, Alt 4, extended 8), so Ctrl+Shift+A reads 65/3.
        return std::to_string(vk) + "/" + std::to_string(flags);
    }

    CFakePlatform* platform = nullptr;
    CWnd parent;
    CHotKeyCtrl field;
};

TEST_F(HotKeyField, TakesAcceptedKeysWithTheirModifiersAndLeavesItselfAloneForTheRest)
{
    struct Step {
        UINT vk;
        UINT held;
        const char* key;  // the field's code/flags afterwards
        const char* shown;
    };
    // Each step acts on what the previous step left. A refused key keeps the last accepted
    // combination, and Shift+Backspace is refused like the rest. Backspace or Delete with no
    // modifier empties the field.
    const Step steps[] = {
        {'A', MOD_CONTROL | MOD_SHIFT, "65/3", "Ctrl + Shift + A"},
        {VK_CONTROL, MOD_CONTROL, "65/3", "Ctrl + Shift + A"},  // a modifier alone changes nothing
        {'K', 0, "65/3", "Ctrl + Shift + A"},                   // refused keys change nothing
        {'K', MOD_SHIFT, "65/3", "Ctrl + Shift + A"},
        {VK_SPACE, 0, "65/3", "Ctrl + Shift + A"},
        {VK_RETURN, 0, "65/3", "Ctrl + Shift + A"},
        {VK_TAB, 0, "65/3", "Ctrl + Shift + A"},
        {VK_ESCAPE, 0, "65/3", "Ctrl + Shift + A"},
        {VK_F10, 0, "121/0", "F10"},
        {0x24, MOD_ALT, "36/12", "Alt + Home"},                 // the navigation block is extended
        {VK_BACK, MOD_CONTROL, "8/2", "Ctrl + Backspace"},
        {VK_BACK, MOD_SHIFT, "8/2", "Ctrl + Backspace"},
        {VK_BACK, 0, "0/0", "无"},                              // Backspace alone empties the field
        {'7', 0, "0/0", "无"},
        {'K', MOD_CONTROL | MOD_ALT, "75/6", "Ctrl + Alt + K"},
        {VK_DELETE, 0, "0/0", "无"},                            // and so does Delete
        {0xE5, MOD_CONTROL, "0/0", "无"},                       // a key without a name is not taken
    };
    for (const Step& s : steps) {
        // Held modifiers come in as MOD_ flags and are stored as HOTKEYF flags: Alt with Home
        // gives 12, Alt plus the extended bit.
        field.OnKeyDown(s.vk, s.held);
        EXPECT_EQ(Key(), s.key) << s.shown;
        EXPECT_EQ(field.DisplayText(), s.shown);
    }
}

TEST_F(HotKeyField, SettingTheKeyKeepsOnlyTheFieldsFlagsAndRepaintsIt)
{
    const int before = CFakePlatform::NativeOf(parent)->Invalidations();
    // The code keeps only its low byte, so 0x179 becomes 121; the flags keep only the field's
    // bits, so 0xF4 becomes 4.
    field.SetHotKey(VK_F10 | 0x100, 0xF0 | HOTKEYF_ALT);
    EXPECT_EQ(Key(), "121/4");
    EXPECT_EQ(field.GetHotKeyName(), "Alt + F10");
    // The repaint is counted on the parent's native window.
    EXPECT_GT(CFakePlatform::NativeOf(parent)->Invalidations(), before);
    // A zero code clears the flags too. The name is then empty, unlike the text the field displays
    // when empty.
    field.SetHotKey(0, HOTKEYF_SHIFT);
    EXPECT_EQ(Key(), "0/0");
    EXPECT_EQ(field.GetHotKeyName(), "");
}

}  // namespace
}  // namespace velmoor
