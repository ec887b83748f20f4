/*
 * Turns each non-loopback system link into one text record of the adapter list, field by field.
 * Empty IP, mask or gateway text is replaced by a fixed placeholder.
 */
#include "net/CSystemAdapterList.h"

#include "net/SystemLinks.h"

namespace velmoor {

namespace {

constexpr const char* kNoAddress = "0.0.0.0";

std::string OrNoAddress(const std::string& text)
{
    return text.empty() ? kNoAddress : text;
}

stNetPcInfo AdapterInfo(const stNetworkAdapter& link)
{
    stNetPcInfo info;
    info.strIP = OrNoAddress(link.ip);
    info.strMac = FormatAdapterAddress(link.address);
    info.strMask = OrNoAddress(link.mask);
    info.strGateway = OrNoAddress(link.gateway);
    // The description and name are copied as they are, so either may be empty.
    info.strDescription = link.description;
    // The index is written as decimal text, so index 3 becomes "3".
    info.strIndex = std::to_string(link.index);
    info.strName = link.name;
    info.strType = AdapterTypeName(link.interfaceType);
    return info;
}

}  // namespace

std::vector<stNetPcInfo> CSystemAdapterList::Adapters()
{
    std::vector<stNetPcInfo> adapters;
    for (const stNetworkAdapter& link : ReadSystemLinks()) {
        if (!link.loopback)
            adapters.push_back(AdapterInfo(link));
    }
    return adapters;
}

}  // namespace velmoor
