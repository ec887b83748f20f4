#include "platform/null/CNullPlatform.h"

#include <algorithm>
#include <cstdio>

#include "platform/CWnd.h"
#include "platform/MessageBox.h"

namespace velmoor {

CNullPlatform& CNullPlatform::InstallNew()
{
    auto platform = std::make_unique<CNullPlatform>();
    CNullPlatform& ref = *platform;
    CPlatform::Install(std::move(platform));
    return ref;
}

void CNullPlatform::RunLoop(CWnd*, const std::function<bool()>& ended)
{
    while (!ended())
        RunOnce(ended);
}

void CNullPlatform::RunOnce(const std::function<bool()>& ended)
{
    DrainPosted();
    while (!ended() && FireDue())
        DrainPosted();
    if (ended())
        return;
    std::unique_lock<std::mutex> lock(m_wakeLock);
    const auto woken = [this] { return m_wakePending; };
    if (m_delayedTasks.empty())
        m_woken.wait(lock, woken);
    else
        m_woken.wait_until(lock, NextDue(), woken);
    m_wakePending = false;
}

void CNullPlatform::WakeUp()
{
    // Notified under the lock: once the loop has seen the wake-up, the waker no longer touches
    // the condition, so the platform may end right after.
    std::lock_guard<std::mutex> lock(m_wakeLock);
    m_wakePending = true;
    m_woken.notify_one();
}

void CNullPlatform::ScheduleDelayedTask(unsigned id, UINT delayMs, std::function<void()> task)
{
    m_delayedTasks[id] = {Clock::now() + std::chrono::milliseconds(delayMs), std::move(task)};
}

CNullPlatform::Clock::time_point CNullPlatform::NextDue() const
{
    auto next = Clock::time_point::max();
    for (const auto& entry : m_delayedTasks)
        next = std::min(next, entry.second.due);
    return next;
}

bool CNullPlatform::FireDue()
{
    const auto now = Clock::now();
    const auto task = std::min_element(m_delayedTasks.begin(), m_delayedTasks.end(),
                                       [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
    if (task != m_delayedTasks.end() && task->second.due <= now) {
        const std::function<void()> run = std::move(task->second.task);
        m_delayedTasks.erase(task);
        run();
        return true;
    }
    return false;
}

int CNullPlatform::ShowMessageBox(const std::string& text, const std::string& caption, UINT type, HWND)
{
    // The text still reaches whoever runs the program; no one can choose, so the box ends as a
    // box closed without a choice does.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return MessageBoxButtonsOf(type).escapeAnswer;
}

}  // namespace velmoor
