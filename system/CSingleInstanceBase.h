#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "system/ISingleInstance.h"

namespace velmoor {

// The claim both systems make: take the lock, or hand the request to its holder, and while the
// holder is between taking the lock and listening (or is ending) try again for a short while.
// Each system gives the lock and the channel.
class CSingleInstanceBase : public ISingleInstance {
public:
    Claim ClaimOrHandOver(const std::string& commandWord, RequestHandler onRequest) final;

    // A short, stable text key of `text` (16 hexadecimal digits): the same text gives the same
    // key in every build of the program, so the lock's and channel's names stay the same.
    static std::string NameKey(std::string_view text);

protected:
    using Clock = std::chrono::steady_clock;
    enum class LockState { Taken, HeldElsewhere, Failed };

    virtual LockState TakeLock() = 0;
    // Starts taking later starts' requests; false when the channel cannot be opened.
    virtual bool StartListening(RequestHandler onRequest) = 0;
    // Hands `commandWord` to the lock's holder before `deadline`; false when it did not take it.
    virtual bool HandOver(const std::string& commandWord, Clock::time_point deadline) const = 0;
    // Lets the lock go after the channel failed to open, where the system needs it.
    virtual void ReleaseLock() {}
};

}  // namespace velmoor
