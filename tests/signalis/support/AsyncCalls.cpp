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
    {
        std::lock_guard lock(m_mutex);
        m_calls.append(std::move(call));
    }
    m_arrived.notify_all();
}

bool AsyncCalls::waitFor(int count)
{
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, std::chrono::minutes(1),
                              [&] { return m_calls.size() >= count; });
}

QList<AsyncCalls::Call> AsyncCalls::calls()
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}
