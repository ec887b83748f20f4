#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "system/CSingleInstanceBase.h"
#include "system/linux/CFileDescriptor.h"

namespace velmoor {

// The lock and channel on Linux: a lock file held with flock(), which the kernel lets go however
// the process ends, and a UNIX-domain socket beside it, both named after the program folder in a
// folder private to the user. The owner takes requests on a thread of its own; only the lock's
// holder ever binds or removes the socket's name.
class CSingleInstance : public CSingleInstanceBase {
public:
    // `runtimeFolder` must be private to the user (PrivateRuntimeFolder); with "" or a folder
    // whose path is too long for a socket every claim is Unavailable.
    CSingleInstance(const std::string& programFolder, const std::string& runtimeFolder);
    ~CSingleInstance() override;
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    const std::string& SocketPath() const { return m_socketPath; }

private:
    LockState TakeLock() override;
    bool StartListening(RequestHandler onRequest) override;
    bool HandOver(const std::string& commandWord, Clock::time_point deadline) const override;
    void ReleaseLock() override { m_lock.reset(); }
    void StopListening();
    void Listen();
    void Serve(int client);

    std::string m_lockPath;
    std::string m_socketPath;
    // Declared first so it is released last, after the socket's name is gone.
    std::optional<CFileDescriptor> m_lock;
    std::optional<CFileDescriptor> m_listener;
    std::optional<CFileDescriptor> m_stop;  // an eventfd, readable once the listening is to end
    RequestHandler m_onRequest;
    std::thread m_worker;
};

}  // namespace velmoor
