#include "platform/CDelayedTask.h"

#include "platform/CPlatform.h"

namespace velmoor {

void CDelayedTask::Start(UINT delayMs, std::function<void()> task)
{
    Cancel();
    if (!CPlatform::IsInstalled())
        return;
    // The id is cleared before the task runs, so the task may start this timer again.
    m_id = Platform().StartDelayedTask(delayMs, [this, task = std::move(task)] {
        m_id = 0;
        task();
    });
}

void CDelayedTask::Cancel()
{
    if (m_id == 0)
        return;
    if (CPlatform::IsInstalled())
        Platform().CancelDelayedTask(m_id);
    m_id = 0;
}

}  // namespace velmoor
