/*
 * Tests SplitVipUserInfo, which cuts up to kFieldCount pieces each ended by a separator, and
 * HeartbeatAddress, which builds the heartbeat query from fields 1 to 3 with the ids
 * percent-encoded and refuses any address longer than kMaxHeartbeatAddress.
 */
#include <gtest/gtest.h>

#include "ui/game/VipUserInfo.h"

namespace velmoor::test {
namespace {

using Fields = std::array<std::string, VipUserInfo::kFieldCount>;

TEST(VipUserInfo, CutsSevenFieldsAtTheSeparators)
{
    struct Case {
        const char* text;
        Fields fields;
    };
    const Case cases[] = {
        {"u0|u1|g2|s3|n4|v5|x6", {"u0", "u1", "g2", "s3", "n4", "v5", ""}},  // six "|": the last is empty
        {"u0|u1|g2|s3|n4|v5|x6|", {"u0", "u1", "g2", "s3", "n4", "v5", "x6"}},
        {"a|b", {"a", "", "", "", "", "", ""}},
        {"|", {"", "", "", "", "", "", ""}},
        {"||x||", {"", "", "x", "", "", "", ""}},
        {"0|1|2|3|4|5|6|7|8|", {"0", "1", "2", "3", "4", "5", "6"}},  // beyond seven: ignored
        {"玩家|12345|tavu|S1|", {"玩家", "12345", "tavu", "S1", "", "", ""}},
    };
    for (const Case& c : cases) {
        VipUserInfo info;
        // Fields not reached stay empty, as "a|b" fills only the first and drops the unterminated
        // "b".
        ASSERT_TRUE(SplitVipUserInfo(c.text, info)) << c.text;
        EXPECT_EQ(info.fields, c.fields) << c.text;
    }
}

TEST(VipUserInfo, TextsWithoutSeparatorLeaveTheRecordAsItWas)
{
    for (const char* text : {"", "no separator", "u0,u1,u2"}) {
        VipUserInfo info;
        info.fields[1] = "kept";
        // A text with no separator at all reports false and writes no field, so field 1 keeps its
        // earlier value.
        EXPECT_FALSE(SplitVipUserInfo(text, info)) << text;
        EXPECT_EQ(info.fields[1], "kept");
    }
}

TEST(VipUserInfo, HeartbeatAddressEncodesTheIdsAndRefusesWhatWouldNotFit)
{
    const std::string site = "http://127.0.0.1:8765";
    const std::string fixed = site + "/?m=game&c=heartbeat&userid=&g_id=&f_id=&type=cs";
    // room is how many encoded id characters fit beside the fixed part of the query.
    const std::size_t room = kMaxHeartbeatAddress - fixed.size();
    struct Case {
        std::string user, game, server;
        std::string expected;  // "" refused
    };
    // Encoding turns & into %26, = into %3D, a space into %20 and each UTF-8 byte of a non-ASCII
    // character into its own escape; in the last case room - 1 digits plus the three characters of
    // %26 make room + 2, past the bound.
    const Case cases[] = {
        {"12345", "tavu", "7", site + "/?m=game&c=heartbeat&userid=12345&g_id=tavu&f_id=7&type=cs"},
        {"a&b=c", "x y", "玩", site + "/?m=game&c=heartbeat&userid=a%26b%3Dc&g_id=x%20y&f_id=%E7%8E%A9&type=cs"},
        {"", "", "", fixed},
        {std::string(room, '9'), "", "", site + "/?m=game&c=heartbeat&userid=" + std::string(room, '9') + "&g_id=&f_id=&type=cs"},
        {std::string(room + 1, '9'), "", "", ""},
        // An escape that would cross the bound is never cut in half: the address is refused.
        {std::string(room - 1, '9') + "&", "", "", ""},
    };
    for (const Case& c : cases) {
        VipUserInfo info;
        info.fields[1] = c.user;
        info.fields[2] = c.game;
        info.fields[3] = c.server;
        const std::string address = HeartbeatAddress(site, info);
        EXPECT_EQ(address, c.expected) << c.user;
        EXPECT_LE(address.size(), kMaxHeartbeatAddress);
    }
}

}  // namespace
}  // namespace velmoor::test
