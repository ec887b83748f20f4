#pragma once

namespace velmoor {

// Whether the system reports a usable network connection now.
bool IsSystemNetworkAvailable();

}  // namespace velmoor
