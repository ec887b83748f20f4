#pragma once
#include <functional>
#include <memory>
#include <string>

namespace velmoor {

// One running program per user and program folder: a lock that one process at a time holds, and
// a channel on which a later start hands its request to that process.
class ISingleInstance {
public:
    enum class Claim {
        Owner,        // this process holds the lock and takes later starts' requests
        HandedOver,   // another process holds it and has taken this start's request
        Unavailable,  // neither could be done here: the start goes on on its own
    };
    // Gets a later start's command word. It may run on a thread of the service, so it only
    // hands the word on to the user-interface thread.
    using RequestHandler = std::function<void(const std::string& commandWord)>;

    virtual ~ISingleInstance() = default;

    // Takes the lock and listens with `onRequest` until this object goes, or hands
    // `commandWord` to the process that holds the lock. Called once.
    virtual Claim ClaimOrHandOver(const std::string& commandWord, RequestHandler onRequest) = 0;
};

// The operating system's implementation for the program in `programFolder`.
std::unique_ptr<ISingleInstance> CreateSingleInstance(const std::string& programFolder);

}  // namespace velmoor
