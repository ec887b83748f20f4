#pragma once
#include <functional>

#include "platform/WinTypes.h"

namespace velmoor {

// One pending one-shot timer of the platform: starting it again replaces the pending run, and it
// is cancelled when this object goes, so the task never runs on behalf of an object that is gone.
class CDelayedTask {
public:
    CDelayedTask() = default;
    ~CDelayedTask() { Cancel(); }
    CDelayedTask(const CDelayedTask&) = delete;
    CDelayedTask& operator=(const CDelayedTask&) = delete;

    // Runs `task` once on the UI thread after `delayMs`.
    void Start(UINT delayMs, std::function<void()> task);
    void Cancel();
    bool IsPending() const { return m_id != 0; }

private:
    unsigned m_id = 0;
};

}  // namespace velmoor
