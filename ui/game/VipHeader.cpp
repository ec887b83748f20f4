/*
 * Turns one head-line argument from the chat page into the notice window's next header, and tells
 * whether the badge stops flashing.
 */
#include "ui/game/VipHeader.h"

namespace velmoor {

namespace {
constexpr char kSeparator = '|';
constexpr const char* kNoAgentMarker = "undefined";
constexpr const char* kNoAgent = "客服不在线";
constexpr const char* kOnline = "在线";
constexpr const char* kOfflineSuffix = "[离线]";
constexpr const char* kChattingBefore = "我正在和[";
constexpr const char* kChattingAfter = "]聊天";
}  // namespace

VipHeaderUpdate UpdateVipHeader(const std::string& header, const std::string& argument)
{
    const std::size_t first = argument.find(kSeparator);
    if (first == std::string::npos)
        return {header, false, false};  // also the empty argument
    const std::string name = argument.substr(0, first);
    const std::string who = name.find(kNoAgentMarker) != std::string::npos ? kNoAgent : name;
    const std::size_t second = argument.find(kSeparator, first + 1);
    // Without a second separator the status is missing, which reads as offline.
    const std::string status = second == std::string::npos ? std::string() : argument.substr(first + 1, second - first - 1);
    // rfind at 0 is a starts-with test. "A|在线|x" gives the chatting header for A, while "A|busy|"
    // gives "A[离线]" with stopFlashing set.
    if (status.rfind(kOnline, 0) != 0)
        return {who + kOfflineSuffix, true, true};
    return {kChattingBefore + who + kChattingAfter, true, false};
}

}  // namespace velmoor
