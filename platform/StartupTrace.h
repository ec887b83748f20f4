#pragma once
#include <string_view>

namespace velmoor {

// With VELMOOR_TRACE_STARTUP set, writes one line to standard error for a step of the start:
//   velmoor-startup <step> +<ms since the first step> mono=<monotonic ms> epoch=<wall-clock ms>
// The wall clock lets a measurement script that knows when it started the program place each
// step after the exec. Without the variable it does nothing. User-interface thread only.
void TraceStartup(std::string_view step);

}  // namespace velmoor
