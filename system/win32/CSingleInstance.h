#pragma once
#include <chrono>
#include <string>
#include <thread>

#include "system/CSingleInstanceBase.h"
#include "system/win32/WinHandles.h"

namespace velmoor {

// The lock and channel on Windows: a named mutex in the session's namespace, which Windows hands
// on as abandoned when its holder ends however it ends, and a named pipe the holder serves on a
// thread of its own. Both are named after the user and the program folder. The mutex belongs to
// the thread that claims it: one claim per thread and folder.
class CSingleInstance : public CSingleInstanceBase {
public:
    explicit CSingleInstance(const std::string& programFolder);
    ~CSingleInstance() override;
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    const std::wstring& MutexName() const { return m_mutexName; }
    const std::wstring& PipeName() const { return m_pipeName; }

private:
    LockState TakeLock() override;
    bool StartListening(RequestHandler onRequest) override;
    bool HandOver(const std::string& commandWord, Clock::time_point deadline) const override;
    void StopListening();
    void Listen();
    void Serve(HANDLE pipe);

    std::wstring m_mutexName;
    std::wstring m_pipeName;
    CWinHandle m_mutex;
    bool m_owner = false;
    DWORD m_ownerThread = 0;
    CWinHandle m_firstPipe;  // the pipe's first instance, made while claiming
    CWinHandle m_stop;       // a manual-reset event, set once the listening is to end
    RequestHandler m_onRequest;
    std::thread m_worker;
};

}  // namespace velmoor
