#pragma once

#include "ChildProcess.h"

#include <QString>
#include <memory>

// tests/exports/ftpserver.py on 127.0.0.1 with a free port for one test: one account whose home
// folder holds the folder "in". Stopped by the destructor.
class FtpServer
{
public:
    enum class Mode { Normal, NoRename, Drop };

    static const QString User;
    static const QString Password;

    // workDir receives the home folder and the configuration. Raises std::runtime_error when
    // the server does not come up.
    FtpServer(const QString &workDir, Mode mode);
    ~FtpServer();
    FtpServer(const FtpServer &) = delete;
    FtpServer &operator=(const FtpServer &) = delete;

    void stop();
    int port() const { return m_port; }
    QString home() const;

private:
    QString m_workDir;
    std::unique_ptr<ChildProcess> m_process;
    int m_port = 0;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();
