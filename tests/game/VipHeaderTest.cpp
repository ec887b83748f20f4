/*
 * Checks the header rule UpdateVipHeader against a table, each row starting from its own previous
 * header. The argument is name|status|rest, and the status counts only when a second separator
 * follows it: a status that starts with the online word gives the chatting header, anything else
 * the offline form and asks to stop flashing. A name containing undefined anywhere is replaced by
 * the no-agent text. An argument without a separator leaves the header untouched and reports no
 * change.
 */
#include <gtest/gtest.h>

#include "ui/game/VipHeader.h"

namespace velmoor::test {
namespace {

constexpr const char* kConnecting = "连接客服中...";

TEST(VipHeader, FollowsTheAgentNameAndStatus)
{
    struct Case {
        const char* what;
        const char* before;
        const char* argument;
        const char* header;
        bool changed;
        bool stopFlashing;
    };
    const Case cases[] = {
        {"online", kConnecting, "小美|在线|x", "我正在和[小美]聊天", true, false},
        {"a status that begins with online", kConnecting, "小美|在线中|", "我正在和[小美]聊天", true, false},
        {"offline", kConnecting, "小美|离线|x", "小美[离线]", true, true},
        {"online not at the start", kConnecting, "小美|不在线|x", "小美[离线]", true, true},
        {"empty status", kConnecting, "小美||x", "小美[离线]", true, true},
        {"two pieces only", kConnecting, "小美|在线", "小美[离线]", true, true},
        {"no agent, online", kConnecting, "undefined|在线|x", "我正在和[客服不在线]聊天", true, false},
        {"no agent inside a name, offline", kConnecting, "aundefinedb|忙|", "客服不在线[离线]", true, true},
        {"empty name", kConnecting, "|在线|", "我正在和[]聊天", true, false},
        {"the old header is replaced, not wrapped", "我正在和[甲]聊天", "乙|在线|", "我正在和[乙]聊天", true, false},
        {"no separator", kConnecting, "小美", kConnecting, false, false},
        {"no separator keeps any header", "小美[离线]", "在线", "小美[离线]", false, false},
        {"empty", kConnecting, "", kConnecting, false, false},
    };
    for (const Case& c : cases) {
        const VipHeaderUpdate u = UpdateVipHeader(c.before, c.argument);
        EXPECT_EQ(u.header, c.header) << c.what;
        EXPECT_EQ(u.changed, c.changed) << c.what;
        EXPECT_EQ(u.stopFlashing, c.stopFlashing) << c.what;
    }
}

}  // namespace
}  // namespace velmoor::test
