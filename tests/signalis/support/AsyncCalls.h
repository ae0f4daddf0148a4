#pragma once

#include "signalis/signalis.h"

#include <QByteArray>
#include <QList>
#include <mutex>
#include <thread>

// Collects the completion-handler calls of asynchronous posts, from whatever thread they
// come.
class AsyncCalls
{
public:
    struct Call
    {
        bool success = false;
        QByteArray reply;
        QByteArray error;
        std::thread::id thread;
    };

    static AsyncCalls &Instance();
    // The handler to give to the library.
    static void SIGNALIS_CALL Handler(bool success, const char *reply, const char *error);

    void reset();
    void add(Call call);
    // Waits until count calls have arrived; false after a minute (a guard against hangs).
    bool waitFor(int count);
    QList<Call> calls();

private:
    std::mutex m_mutex;
    QList<Call> m_calls;
};
