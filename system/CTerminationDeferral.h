#pragma once

namespace velmoor {

// Until the program has a window to close, a termination request (SIGTERM, SIGINT, SIGHUP) ends
// the process at once with exit code 0: a start delay or an installation waiting on the network
// must not hold a logout up. A file being written is finished first: while a deferral lives the
// request waits, and the last deferral to go ends the process. Once the window system's own
// handling of these signals is installed, requests take the program's close path instead and
// deferrals do nothing.
class CTerminationDeferral {
public:
    CTerminationDeferral();
    ~CTerminationDeferral();
    CTerminationDeferral(const CTerminationDeferral&) = delete;
    CTerminationDeferral& operator=(const CTerminationDeferral&) = delete;

    // From now on the three signals end the process as above.
    static void EndProcessOnTermination();
};

}  // namespace velmoor
