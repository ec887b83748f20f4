#include "system/CSingleInstanceBase.h"

#include <cstdint>
#include <cstdio>
#include <thread>
#include <utility>

namespace velmoor {

namespace {

// FNV-1a, 64 bits.
constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
// How long a later start tries to reach the running program, or to take its place as it ends:
// well within the second such a start may take.
constexpr std::chrono::milliseconds kHandOverWait{600};
constexpr std::chrono::milliseconds kRetryPause{20};

}  // namespace

std::string CSingleInstanceBase::NameKey(std::string_view text)
{
    std::uint64_t hash = kFnvOffsetBasis;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= kFnvPrime;
    }
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
    return key;
}

ISingleInstance::Claim CSingleInstanceBase::ClaimOrHandOver(const std::string& commandWord, RequestHandler onRequest)
{
    const auto deadline = Clock::now() + kHandOverWait;
    for (;;) {
        switch (TakeLock()) {
        case LockState::Failed: return Claim::Unavailable;
        case LockState::Taken:
            if (StartListening(std::move(onRequest)))
                return Claim::Owner;
            ReleaseLock();
            return Claim::Unavailable;
        case LockState::HeldElsewhere:
            if (HandOver(commandWord, deadline))
                return Claim::HandedOver;
            break;
        }
        // The holder is between taking the lock and listening, or is ending.
        if (Clock::now() >= deadline)
            return Claim::Unavailable;
        std::this_thread::sleep_for(kRetryPause);
    }
}

}  // namespace velmoor
