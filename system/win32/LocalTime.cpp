#include "system/LocalTime.h"

namespace velmoor {

std::tm LocalTimeOf(std::time_t when)
{
    std::tm local{};
    ::localtime_s(&local, &when);  // fills the caller's record: safe from any thread
    return local;
}

}  // namespace velmoor
