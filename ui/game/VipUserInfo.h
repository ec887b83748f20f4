#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmoor {

// The customer-service user record the access page hands over ("ShowIM"): seven fields cut at
// "|". Field 1 is the user id, 2 the game id, 3 the server id; the plug-in takes all seven.
// Narrow strings in the program's narrow code page, UTF-8.
struct VipUserInfo {
    static constexpr std::size_t kFieldCount = 7;
    std::array<std::string, kFieldCount> fields;
};

// Cuts `text` into the record: field k is the text between the k-th "|" and the next one, and a
// field with no "|" after it is empty (so all seven are filled only when the text ends with "|").
// False, with `info` untouched, for a text without any "|" (an empty text included).
bool SplitVipUserInfo(std::string_view text, VipUserInfo& info);

// The heartbeat's address, "<mainSite>/?m=game&c=heartbeat&userid=..&g_id=..&f_id=..&type=cs"
// with fields 1, 2 and 3 percent-encoded. Empty when the address would not fit the heartbeat's
// bound: a cut address could name another player, so a long one is refused, not shortened.
std::string HeartbeatAddress(const std::string& mainSite, const VipUserInfo& info);

// The longest heartbeat address sent, in bytes (a 120-byte buffer with its terminator).
constexpr std::size_t kMaxHeartbeatAddress = 119;

}  // namespace velmoor
