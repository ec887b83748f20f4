#include "platform/CWorkerThreads.h"

#include <system_error>

namespace velmoor {

CWorkerThreads::~CWorkerThreads()
{
    std::list<Worker> all;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_stopping = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return AllEnded(); });
        all.swap(m_workers);
    }
    for (Worker& worker : all)
        worker.thread.join();
}

bool CWorkerThreads::Start(std::function<void()> work)
{
    std::list<Worker> ended;
    bool started = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_stopping) {
            ended = TakeEnded();
            const auto worker = m_workers.emplace(m_workers.end());
            // The thread cannot report its end before it is stored: OnEnded takes the same lock.
            try {
                worker->thread = std::thread([this, worker, work = std::move(work)] {
                    work();
                    OnEnded(worker);
                });
                started = true;
            } catch (const std::system_error&) {
                m_workers.erase(worker);
            }
        }
    }
    for (Worker& worker : ended)
        worker.thread.join();
    return started;
}

void CWorkerThreads::OnEnded(std::list<Worker>::iterator worker)
{
    // Notifying under the lock: once a waiter sees the worker ended, the worker touches nothing
    // of the registry any more (its thread object is joined before the registry can go).
    std::lock_guard<std::mutex> lock(m_lock);
    worker->ended = true;
    m_changed.notify_all();
}

std::list<CWorkerThreads::Worker> CWorkerThreads::TakeEnded()
{
    std::list<Worker> ended;
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        const auto next = std::next(it);
        if (it->ended)
            ended.splice(ended.end(), m_workers, it);
        it = next;
    }
    return ended;
}

bool CWorkerThreads::AllEnded() const
{
    for (const Worker& worker : m_workers) {
        if (!worker.ended)
            return false;
    }
    return true;
}

bool CWorkerThreads::JoinAll(std::chrono::milliseconds wait)
{
    std::list<Worker> ended;
    bool allEnded = false;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_stopping = true;
        m_changed.notify_all();
        allEnded = m_changed.wait_for(lock, wait, [this] { return AllEnded(); });
        ended = TakeEnded();
    }
    for (Worker& worker : ended)
        worker.thread.join();
    return allEnded;
}

bool CWorkerThreads::SleepFor(std::chrono::milliseconds duration)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return !m_changed.wait_for(lock, duration, [this] { return m_stopping; });
}

bool CWorkerThreads::Stopping() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stopping;
}

std::size_t CWorkerThreads::Running() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::size_t running = 0;
    for (const Worker& worker : m_workers)
        running += worker.ended ? 0 : 1;
    return running;
}

}  // namespace velmoor
