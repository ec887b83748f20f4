#pragma once
#include <ctime>

namespace velmoor {

// `when` as the calendar time of the user's time zone. Safe to call from any thread.
std::tm LocalTimeOf(std::time_t when);

}  // namespace velmoor
