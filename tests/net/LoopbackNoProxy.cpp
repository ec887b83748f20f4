// The system's proxy resolver follows the proxy environment variables; the local test servers
// must be reached directly even on a machine that has a proxy configured.
#include "common/Environment.h"

namespace {

const bool kLoopbackDirect = [] {
    velmoor::test::SetEnvironmentValue("no_proxy", "127.0.0.1,localhost");
    velmoor::test::SetEnvironmentValue("NO_PROXY", "127.0.0.1,localhost");
    return true;
}();

}  // namespace
