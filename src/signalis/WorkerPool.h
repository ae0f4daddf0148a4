#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zxf {

// A small pool of worker threads for the asynchronous posts. Built on std::thread and
// std::mutex rather than QThreadPool so that the thread sanitizer sees every hand-over.
// Threads are started on demand up to the limit and live until shutdown().
class WorkerPool
{
public:
    explicit WorkerPool(int maxThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // Queues a task; false once the pool is shutting down.
    bool start(std::function<void()> task);
    // Drops queued tasks, waits for running ones and joins every thread. Idempotent.
    void shutdown();

private:
    void run();

    const int m_maxThreads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    int m_idleThreads = 0;
    bool m_stopping = false;
};

} // namespace zxf
