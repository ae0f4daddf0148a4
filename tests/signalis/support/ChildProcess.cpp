/*
 * Runs a program with its stdout and stdin tied to pipes, then reads its output line by line and
 * reaps it, each wait bounded by a deadline. start() must succeed before the other calls mean
 * anything; m_pid, the two descriptors and m_buffer carry state between them. waitForExit() clears
 * m_pid and closes both pipes once the child is reaped, and stop() escalates from SIGTERM to
 * SIGKILL.
 */
#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Handing environ to posix_spawnp lets the child inherit this process's environment, including
// variables a test sets.
extern char **environ;

namespace {

// Resetting to -1 makes repeated calls harmless and lets readLine() treat m_stdout < 0 as end of
// output.
void CloseFd(int &fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const QString &program, const QStringList &arguments)
{
    int out[2];
    int in[2];
    // O_CLOEXEC closes the original pipe descriptors in the child at exec, while the dup2 copies
    // on its stdin and stdout stay open, so the write end of the stdin pipe lives only in this
    // process.
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    if (pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);

    std::vector<QByteArray> storage{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends, or reading stdout would never see end of file.
    close(out[1]);
    close(in[0]);
    if (result != 0) {
        close(out[0]);
        close(in[1]);
        return false;
    }
    m_pid = pid;
    m_stdout = out[0];
    m_stdin = in[1];
    return true;
}

QByteArray ChildProcess::readLine(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Bytes after the first newline stay in m_buffer for the next call: with "READY 80\nab"
        // buffered, the call returns "READY 80" and keeps "ab".
        const qsizetype end = m_buffer.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            return line.trimmed();
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (m_stdout < 0 || left.count() <= 0)
            return {};
        pollfd fd{m_stdout, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char chunk[512];
        const ssize_t count = read(m_stdout, chunk, sizeof chunk);
        // Zero means end of output; closing makes later calls return at once.
        if (count <= 0) {
            CloseFd(m_stdout);
            return {};
        }
        m_buffer.append(chunk, count);
    }
}

int ChildProcess::waitForExit(int timeoutMs)
{
    if (m_pid <= 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        // A failed waitpid counts as ended, with -1, so the loop does not spin on a child that is
        // already gone.
        if (done == m_pid || done < 0) {
            m_pid = 0;
            CloseFd(m_stdout);
            CloseFd(m_stdin);
            return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ChildProcess::stop()
{
    if (m_pid <= 0)
        return;
    const pid_t pid = m_pid;
    kill(pid, SIGTERM);
    if (waitForExit(10000) == -1 && m_pid > 0) {
        kill(pid, SIGKILL);
        waitForExit(10000);
    }
    CloseFd(m_stdout);
    CloseFd(m_stdin);
}
