#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace velmoor {

// The program's short-lived worker threads (cache clearing, badge flashing, heartbeat). A worker
// must never outlive what it uses, so every one is started here and the exit waits for them:
// the platform owns one registry and joins it before the platform goes (CPlatform::ShutDown).
class CWorkerThreads {
public:
    CWorkerThreads() = default;
    // Waits for every worker still running, however long: each one uses this registry to its end.
    ~CWorkerThreads();
    CWorkerThreads(const CWorkerThreads&) = delete;
    CWorkerThreads& operator=(const CWorkerThreads&) = delete;

    // Runs `work` on a new thread. False, with `work` not run, once the registry is stopping or
    // when no thread can be started.
    bool Start(std::function<void()> work);

    // Refuses new workers, wakes those sleeping in SleepFor, and waits up to `wait` for the
    // running ones to end. True when none is left.
    bool JoinAll(std::chrono::milliseconds wait);

    // For workers that repeat something: sleeps for `duration` and answers true, or answers
    // false as soon as the registry is stopping, so a looping worker ends with the program.
    bool SleepFor(std::chrono::milliseconds duration);

    bool Stopping() const;
    // Workers started and not yet ended.
    std::size_t Running() const;

private:
    struct Worker {
        std::thread thread;
        bool ended = false;
    };

    void OnEnded(std::list<Worker>::iterator worker);
    // Moves the ended workers out of the list, to be joined outside the lock.
    std::list<Worker> TakeEnded();
    bool AllEnded() const;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;  // a worker ended or stopping began
    std::list<Worker> m_workers;
    bool m_stopping = false;
};

}  // namespace velmoor
