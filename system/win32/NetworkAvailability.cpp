#include "system/NetworkAvailability.h"

#include <windows.h>

#include <sensapi.h>

namespace velmoor {

bool IsSystemNetworkAvailable()
{
    // The system's own view of a usable connection, local network or beyond.
    DWORD kinds = 0;
    return ::IsNetworkAlive(&kinds) != FALSE;
}

}  // namespace velmoor
