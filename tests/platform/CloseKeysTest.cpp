/*
 * Checks how a window's close-key rules route Escape, Alt+F4 and the close button through a fake
 * platform. RuleWnd returns whatever rules a case sets and logs each step that reaches it: the
 * pre-translate hook, its close-key handler and a system close command. Give turns an input into a
 * dispatch on the fake platform. The cases then compare the swallowed result and the log against
 * each rule.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CWnd.h"
#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

// A window with the close-key rules a case gives it, recording what reaches it.
class RuleWnd : public CWnd {
public:
    CloseKeys rules;
    std::vector<std::string> log;

    bool Create(HWND owner = kNoWindow) { return CreateEx(0, "", WS_POPUP, {0, 0, 100, 100}, owner, 0); }

    BOOL PreTranslateMessage(MSG*) override
    {
        log.push_back("pre");
        return FALSE;
    }

protected:
    CloseKeys CloseKeyRules() const override { return rules; }
    void OnCloseKey() override { log.push_back("close key"); }
    void OnSysCommand(UINT id, LPARAM) override
    {
        // The low four bits of a system command are used by the system, so they are masked off
        // before comparing.
        if ((id & 0xFFF0) == SC_CLOSE)
            log.push_back("system close");
    }
};

enum class Input { Escape, ShiftEscape, AltF4, CloseRequest };

using Log = std::vector<std::string>;

class CloseKeysRules : public ::testing::Test {
protected:
    void SetUp() override { platform = &CFakePlatform::InstallNew(); }

    // What the input did: whether it was swallowed (a close request always is handled).
    bool Give(RuleWnd& wnd, Input input)
    {
        const HWND h = wnd.GetSafeHwnd();
        switch (input) {
        case Input::Escape: return platform->DispatchInput({h, WM_KEYDOWN, VK_ESCAPE, 0});
        case Input::ShiftEscape: return platform->DispatchInput({h, WM_KEYDOWN, VK_ESCAPE, 0}, MOD_SHIFT);
        case Input::AltF4: return platform->DispatchInput({h, WM_SYSKEYDOWN, VK_F4, 0}, MOD_ALT);
        case Input::CloseRequest: platform->DispatchCloseRequest(h); return true;
        }
        // Reached only for a value outside the enum.
        return false;
    }

    CFakePlatform* platform = nullptr;
};

TEST_F(CloseKeysRules, EachRuleDecidesWhatEscapeAltF4AndTheCloseButtonDo)
{
    constexpr CloseKeys kDefault{};
    constexpr CloseKeys kSwallowBoth{KeyRule::Swallow, KeyRule::Swallow};
    constexpr CloseKeys kCloseBoth{KeyRule::Close, KeyRule::Close};
    // As the cases show, the first rule governs Escape and the second governs Alt+F4 and the close
    // button. With the third field set, Shift+Escape is passed on as an ordinary key.
    constexpr CloseKeys kPlainEscapeCloses{KeyRule::Close, KeyRule::PassOn, true};
    struct Case {
        const char* what;
        CloseKeys rules;
        Input input;
        bool swallowed;
        Log log;
    };
    // Swallowed and closing inputs log no pre entry, so they are handled before the window's
    // PreTranslateMessage is reached.
    const Case cases[] = {
        {"Escape goes on by default", kDefault, Input::Escape, false, {"pre"}},
        {"Alt+F4 goes on by default", kDefault, Input::AltF4, false, {"pre"}},
        {"the close button is the system close by default", kDefault, Input::CloseRequest, true, {"pre", "system close"}},
        {"swallowed Escape", kSwallowBoth, Input::Escape, true, {}},
        {"swallowed Shift+Escape", kSwallowBoth, Input::ShiftEscape, true, {}},
        {"swallowed Alt+F4", kSwallowBoth, Input::AltF4, true, {}},
        {"swallowed close button", kSwallowBoth, Input::CloseRequest, true, {}},
        {"Escape closes", kCloseBoth, Input::Escape, true, {"close key"}},
        {"Alt+F4 closes", kCloseBoth, Input::AltF4, true, {"close key"}},
        {"the close button closes", kCloseBoth, Input::CloseRequest, true, {"close key"}},
        {"plain Escape closes", kPlainEscapeCloses, Input::Escape, true, {"close key"}},
        {"Shift+Escape is an ordinary key", kPlainEscapeCloses, Input::ShiftEscape, false, {"pre"}},
        {"the other rule still goes on", kPlainEscapeCloses, Input::CloseRequest, true, {"pre", "system close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuleWnd wnd;
        wnd.rules = c.rules;
        ASSERT_TRUE(wnd.Create());
        EXPECT_EQ(Give(wnd, c.input), c.swallowed);
        EXPECT_EQ(wnd.log, c.log);
    }
}

TEST_F(CloseKeysRules, AWindowThatLetsTheKeyGoOnLeavesItToItsOwner)
{
    RuleWnd owner;
    owner.rules = {KeyRule::Swallow, KeyRule::Close};
    ASSERT_TRUE(owner.Create());
    RuleWnd owned;
    ASSERT_TRUE(owned.Create(owner.GetSafeHwnd()));
    // The owned window keeps the default rules, so Alt+F4 and the close request pass through its
    // hook to the owner, whose Close rule handles them.
    for (const Input input : {Input::AltF4, Input::CloseRequest}) {
        owner.log.clear();
        owned.log.clear();
        EXPECT_TRUE(Give(owned, input));
        EXPECT_EQ(owned.log, Log{"pre"});
        EXPECT_EQ(owner.log, Log{"close key"}) << "the owner's rule, and no system close of the owned window";
    }
    owner.log.clear();
    owned.log.clear();
    // Escape reaches the owner's Swallow rule: it is reported as swallowed, and swallowing logs
    // nothing.
    EXPECT_TRUE(Give(owned, Input::Escape));
    EXPECT_EQ(owner.log, Log{});
}

TEST_F(CloseKeysRules, TheModifiersOfTheKeyBeingHandledAreKnownOnlyWhileItIs)
{
    UINT seen = 0;
    struct Probe : RuleWnd {
        UINT* seen = nullptr;
        // Replaces RuleWnd's logging hook so the modifiers are read while the key is still being
        // handled.
        BOOL PreTranslateMessage(MSG*) override
        {
            *seen = Platform().KeyModifiers();
            return FALSE;
        }
    } probe;
    probe.seen = &seen;
    ASSERT_TRUE(probe.Create());
    // Held modifiers are reported only during the key's dispatch and read back as 0 once it ends.
    platform->HoldModifiers(MOD_CONTROL | MOD_SHIFT);
    platform->KeyDown(probe, 'B');
    EXPECT_EQ(seen, MOD_CONTROL | MOD_SHIFT);
    EXPECT_EQ(platform->KeyModifiers(), 0u) << "after the key";
}

}  // namespace
}  // namespace velmoor
