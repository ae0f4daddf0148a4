#include "AsyncCalls.h"

#include <chrono>

AsyncCalls &AsyncCalls::Instance()
{
    static AsyncCalls calls;
    return calls;
}

void SIGNALIS_CALL AsyncCalls::Handler(bool success, const char *reply, const char *error)
{
    Instance().add({success, QByteArray(reply), QByteArray(error), std::this_thread::get_id()});
}

void AsyncCalls::reset()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

void AsyncCalls::add(Call call)
{
    std::lock_guard lock(m_mutex);
    m_calls.append(std::move(call));
}

bool AsyncCalls::waitFor(int count)
{
    // Polls under the lock instead of waiting on a condition variable: the thread sanitizer
    // of this tool chain misreads the condition-variable waits of libstdc++.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_calls.size() >= count)
                return true;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

QList<AsyncCalls::Call> AsyncCalls::calls()
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}
