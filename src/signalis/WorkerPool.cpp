/*
 * Runs queued tasks on threads started on demand; shutdown clears the queue, wakes every thread
 * and joins them all.
 */
#include "signalis/WorkerPool.h"

namespace zxf {

WorkerPool::WorkerPool(int maxThreads) : m_maxThreads(maxThreads < 1 ? 1 : maxThreads) {}

WorkerPool::~WorkerPool() { shutdown(); }

bool WorkerPool::start(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return false;
    m_queue.push_back(std::move(task));
    // A new thread starts only when queued tasks outnumber idle threads and the limit allows one;
    // for example, 3 queued tasks and 2 idle threads add a thread. Otherwise one sleeper is woken.
    if (m_idleThreads < static_cast<int>(m_queue.size())
        && static_cast<int>(m_threads.size()) < m_maxThreads)
        m_threads.emplace_back([this] { run(); });
    else
        m_wake.notify_one();
    return true;
}

void WorkerPool::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
        threads.swap(m_threads);
    }
    m_wake.notify_all();
    for (std::thread &thread : threads) {
        if (thread.joinable())
            thread.join();
    }
}

void WorkerPool::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idleThreads;
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        --m_idleThreads;
        // Stopping wins over queued work, which shutdown has already cleared.
        if (m_stopping)
            return;
        std::function<void()> task = std::move(m_queue.front());
        m_queue.pop_front();
        // The lock is released while the task runs, so start and other workers are not blocked.
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace zxf
