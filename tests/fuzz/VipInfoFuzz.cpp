// The customer-service user record: any text splits without fault; the fields joined back with
// "|" give the text up to the last separator they used, and the heartbeat address built from
// them stays within its bound and never ends inside an escape.
#include <algorithm>
#include <string>

#include "FuzzInput.h"
#include "ui/game/VipUserInfo.h"

using namespace velmoor;
using namespace velmoor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string text = input.Rest();

    VipUserInfo info;
    const bool taken = SplitVipUserInfo(text, info);
    const std::size_t separators = static_cast<std::size_t>(std::count(text.begin(), text.end(), '|'));
    Check(taken == (separators > 0), "a text is taken exactly when it has a separator");
    if (!taken)
        return 0;

    // Fields 0 .. used-1 each end at a separator; the ones after them are empty.
    const std::size_t used = std::min(separators, VipUserInfo::kFieldCount);
    std::string joined;
    for (std::size_t i = 0; i < used; ++i)
        joined += info.fields[i] + "|";
    Check(text.compare(0, joined.size(), joined) == 0, "the fields joined back are the text's prefix");
    for (std::size_t i = used; i < VipUserInfo::kFieldCount; ++i)
        Check(info.fields[i].empty(), "a field without a separator after it is empty");

    const std::string address = HeartbeatAddress("http://127.0.0.1:8765", info);
    Check(address.size() <= kMaxHeartbeatAddress, "the heartbeat address stays within its bound");
    const std::size_t lastEscape = address.rfind('%');
    Check(lastEscape == std::string::npos || lastEscape + 2 < address.size(), "no escape is cut");
    return 0;
}
