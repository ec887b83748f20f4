#include "system/CTerminationDeferral.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

#include <unistd.h>

namespace velmoor {

namespace {

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

std::atomic<int> g_writers{0};
std::atomic<bool> g_requested{false};

void OnTermination(int)
{
    // The request is marked before the writers are looked at, and a deferral's end lowers the
    // count before it looks at the request: whichever thread comes second ends the process.
    g_requested.store(true);
    if (g_writers.load() == 0)
        _exit(0);
}

}  // namespace

CTerminationDeferral::CTerminationDeferral()
{
    g_writers.fetch_add(1);
}

CTerminationDeferral::~CTerminationDeferral()
{
    if (g_writers.fetch_sub(1) == 1 && g_requested.load())
        _exit(0);
}

void CTerminationDeferral::EndProcessOnTermination()
{
    struct sigaction action {};
    action.sa_handler = OnTermination;
    action.sa_flags = SA_RESTART;  // a write that is let finish is not cut short either
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

}  // namespace velmoor
