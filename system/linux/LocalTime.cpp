#include "system/LocalTime.h"

namespace velmoor {

// Uses the reentrant localtime_r rather than localtime's shared buffer.
std::tm LocalTimeOf(std::time_t when)
{
    std::tm local{};
    ::localtime_r(&when, &local);
    return local;
}

}  // namespace velmoor
