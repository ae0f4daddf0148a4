#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A child process of a test (the news service, openssl), started with posix_spawn. QProcess
// is not used here: the way it starts children leaves the thread sanitizer of GCC 12 blind to
// the test thread's later locking, which buries real reports under false ones.
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // The child's stdout comes back through readLine(); its stdin is a pipe that closes when
    // this process ends, so a child watching it never outlives the test.
    bool start(const QString &program, const QStringList &arguments);
    // One line of the child's output without its line end; empty on time-out or end of output.
    QByteArray readLine(int timeoutMs);
    // Exit code, or -1 when the child did not end in time or was killed.
    int waitForExit(int timeoutMs);
    // Asks the child to stop (SIGTERM), kills it when it does not.
    void stop();
    bool running() const { return m_pid > 0; }

private:
    int m_pid = 0;
    int m_stdout = -1;
    int m_stdin = -1;
    QByteArray m_buffer;
};
