/*
 * Writes one timed line per startup step to standard error, and only when the environment variable
 * is set. Function statics read the variable once and keep the first traced step's time, and later
 * steps print their offset from that time.
 */
#include "platform/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace velmoor {

namespace {

double Milliseconds(auto sinceEpoch)
{
    return std::chrono::duration<double, std::milli>(sinceEpoch).count();
}

}  // namespace

void TraceStartup(std::string_view step)
{
    static const bool enabled = std::getenv("VELMOOR_TRACE_STARTUP") != nullptr;
    if (!enabled)
        return;
    const double mono = Milliseconds(std::chrono::steady_clock::now().time_since_epoch());
    const double epoch = Milliseconds(std::chrono::system_clock::now().time_since_epoch());
    // Only the first call that gets past the check sets this, so the first step prints +0.0.
    static const double first = mono;
    std::fprintf(stderr, "velmoor-startup %.*s +%.1f mono=%.1f epoch=%.1f\n", static_cast<int>(step.size()),
                 step.data(), mono - first, mono, epoch);
}

}  // namespace velmoor
