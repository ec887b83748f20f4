#pragma once
#include <atomic>
#include <csignal>

#include <unistd.h>

namespace velmoor {

// Until the program has a window to close, a termination request (SIGTERM, SIGINT, SIGHUP) ends
// the process at once with exit code 0: a start delay or an installation waiting on the network
// must not hold a logout up. A file being written is finished first: while a deferral lives the
// request waits, and the last deferral to go ends the process. Once the window system's own
// handling of these signals is installed, requests take the program's close path instead and
// deferrals do nothing.
class CTerminationDeferral {
public:
    CTerminationDeferral() { s_writers.fetch_add(1); }
    ~CTerminationDeferral()
    {
        if (s_writers.fetch_sub(1) == 1 && s_requested.load())
            _exit(0);
    }
    CTerminationDeferral(const CTerminationDeferral&) = delete;
    CTerminationDeferral& operator=(const CTerminationDeferral&) = delete;

    // From now on the three signals end the process as above.
    static void EndProcessOnTermination()
    {
        struct sigaction action {};
        action.sa_handler = OnTermination;
        action.sa_flags = SA_RESTART;  // a write that is let finish is not cut short either
        sigemptyset(&action.sa_mask);
        for (const int sig : {SIGTERM, SIGINT, SIGHUP})
            sigaction(sig, &action, nullptr);
    }

private:
    static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
                  "the signal handler may only touch lock-free atomics");

    static void OnTermination(int)
    {
        // The request is marked before the writers are looked at, and a deferral's end lowers
        // the count before it looks at the request: whichever thread comes second ends the
        // process.
        s_requested.store(true);
        if (s_writers.load() == 0)
            _exit(0);
    }

    static inline std::atomic<int> s_writers{0};
    static inline std::atomic<bool> s_requested{false};
};

}  // namespace velmoor
