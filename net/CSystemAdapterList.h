#pragma once
#include "net/IAdapterList.h"

namespace velmoor {

// The adapter list from the system's interfaces (loopback left out), in the order of
// ReadSystemLinks; a missing address, mask or gateway reads "0.0.0.0".
class CSystemAdapterList : public IAdapterList {
public:
    std::vector<stNetPcInfo> Adapters() override;
};

}  // namespace velmoor
