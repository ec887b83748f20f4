#pragma once
#include <string>

namespace velmoor {

// What one head-line update from the chat page does to the notice window's header.
struct VipHeaderUpdate {
    std::string header;         // the header to show from now on
    bool changed = false;       // the argument was taken (the header may still read the same)
    bool stopFlashing = false;  // the agent is not online: the VIP badge stops flashing
};

// The chat page reports "<agent name>|<status>|<more>". A name holding "undefined" means no
// agent was found; a status that does not begin with "在线" (online), or a missing one, means
// the agent is offline. An empty argument or one without "|" leaves `header` as it is.
VipHeaderUpdate UpdateVipHeader(const std::string& header, const std::string& argument);

}  // namespace velmoor
