#include "platform/null/CNullPlatform.h"

#include <algorithm>
#include <cstdio>

#include "platform/CWnd.h"
#include "platform/MessageBox.h"

namespace velmoor {

namespace {

// A timer of 0 ms still lets the loop take posted work between its firings.
constexpr std::chrono::milliseconds kShortestTimer{1};

}  // namespace

CNullPlatform& CNullPlatform::InstallNew()
{
    auto platform = std::make_unique<CNullPlatform>();
    CNullPlatform& ref = *platform;
    CPlatform::Install(std::move(platform));
    return ref;
}

int CNullPlatform::RunMessageLoop()
{
    while (!m_quit)
        RunOnce();
    return m_exitCode;
}

void CNullPlatform::QuitMessageLoop(int exitCode)
{
    m_exitCode = exitCode;
    m_quit = true;
}

void CNullPlatform::RunModalLoop(CWnd&, const std::function<bool()>& ended)
{
    while (!ended() && !m_quit)
        RunOnce();
}

void CNullPlatform::RunOnce()
{
    DrainPosted();
    while (!m_quit && FireDue())
        DrainPosted();
    if (m_quit)
        return;
    std::unique_lock<std::mutex> lock(m_wakeLock);
    const auto woken = [this] { return m_wakePending; };
    if (m_timers.empty() && m_delayedTasks.empty())
        m_woken.wait(lock, woken);
    else
        m_woken.wait_until(lock, NextDue(), woken);
    m_wakePending = false;
}

void CNullPlatform::WakeUp()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeLock);
        m_wakePending = true;
    }
    m_woken.notify_one();
}

void CNullPlatform::SetTimer(HWND hwnd, UINT id, UINT elapseMs)
{
    const std::chrono::milliseconds elapse = std::max(std::chrono::milliseconds(elapseMs), kShortestTimer);
    m_timers[{hwnd, id}] = {elapse, Clock::now() + elapse};
}

void CNullPlatform::KillTimers(HWND hwnd)
{
    std::erase_if(m_timers, [hwnd](const auto& entry) { return entry.first.first == hwnd; });
}

void CNullPlatform::ScheduleDelayedTask(unsigned id, UINT delayMs, std::function<void()> task)
{
    m_delayedTasks[id] = {Clock::now() + std::chrono::milliseconds(delayMs), std::move(task)};
}

CNullPlatform::Clock::time_point CNullPlatform::NextDue() const
{
    auto next = Clock::time_point::max();
    for (const auto& entry : m_timers)
        next = std::min(next, entry.second.due);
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
    const auto timer = std::min_element(m_timers.begin(), m_timers.end(),
                                        [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
    if (timer == m_timers.end() || timer->second.due > now)
        return false;
    timer->second.due = now + timer->second.elapse;
    const auto [hwnd, id] = timer->first;
    if (CWnd* wnd = FromHandle(hwnd))
        wnd->SendMsg(WM_TIMER, id, 0);
    return true;
}

int CNullPlatform::ShowMessageBox(const std::string& text, const std::string& caption, UINT type, HWND)
{
    // The text still reaches whoever runs the program; no one can choose, so the box ends as a
    // box closed without a choice does.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return MessageBoxButtonsOf(type).escapeAnswer;
}

}  // namespace velmoor
