/*
 * Cuts the access page's record into its fields and builds the heartbeat address from three of
 * them.
 */
#include "ui/game/VipUserInfo.h"

#include "support/PercentEncode.h"

namespace velmoor {

namespace {
constexpr char kSeparator = '|';
}  // namespace

bool SplitVipUserInfo(std::string_view text, VipUserInfo& info)
{
    if (text.find(kSeparator) == std::string_view::npos)
        return false;
    // The fields are filled in a fresh record and moved in whole, so nothing of an earlier record
    // survives. Field 0 is the text before the first "|": "a|b|c" gives "a" and "b", and "c" is
    // dropped.
    VipUserInfo cut;
    std::size_t start = 0;
    for (std::string& field : cut.fields) {
        const std::size_t end = text.find(kSeparator, start);
        if (end == std::string_view::npos)
            break;  // this field and the ones after it stay empty
        field.assign(text.substr(start, end - start));
        start = end + 1;
    }
    info = std::move(cut);
    return true;
}

std::string HeartbeatAddress(const std::string& mainSite, const VipUserInfo& info)
{
    const auto encoded = [&](std::size_t field) { return PercentEncode(info.fields[field], IsNotUnreserved); };
    std::string address = mainSite + "/?m=game&c=heartbeat&userid=" + encoded(1) + "&g_id=" + encoded(2) +
                          "&f_id=" + encoded(3) + "&type=cs";
    if (address.size() > kMaxHeartbeatAddress)
        return {};
    return address;
}

}  // namespace velmoor
