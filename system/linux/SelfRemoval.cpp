#include "system/SelfRemoval.h"

namespace velmoor {

bool RemoveOwnFileAfterExit()
{
    // A running program's file is removed like any other here: the folder went with it.
    return true;
}

bool RunAsRemovalHelper(int&)
{
    return false;
}

}  // namespace velmoor
