/*
 * Starts the Python FTP test server as a child process for one test. The constructor writes a JSON
 * configuration (account, home folder, mode) into the work directory, launches the script with
 * that file, and takes the port from the first line the script prints, which must begin "PORT ".
 * stop and the destructor end the process. ClosedPort asks the system for a free local port and
 * closes it again.
 */
#include "FtpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <stdexcept>

const QString FtpServer::User = QStringLiteral("zorvex");
// Used both in the server configuration and in the tests' FtpSettings; the upload tests check that
// it appears in no message box and no log line.
const QString FtpServer::Password = QStringLiteral("Kx7-secret-FTP-pass");

namespace {

// A std::runtime_error thrown from the constructor ends the test that creates the server.
[[noreturn]] void Fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// pyftpdlib is installed for the system's interpreter, whatever python3 comes first on PATH.
QString Python()
{
    // Otherwise python3 is looked up on PATH.
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                  : QStringLiteral("python3");
}

QString ModeName(FtpServer::Mode mode)
{
    // Normal, and any value not listed, map to "normal".
    switch (mode) {
    case FtpServer::Mode::NoRename:
        return QStringLiteral("norename");
    case FtpServer::Mode::Drop:
        return QStringLiteral("drop");
    case FtpServer::Mode::Normal:
        break;
    }
    return QStringLiteral("normal");
}

} // namespace

FtpServer::FtpServer(const QString &workDir, Mode mode) : m_workDir(workDir)
{
    // The folder "in" exists before the server starts, so uploads to "in" find it.
    QDir(workDir).mkpath(QStringLiteral("home/in"));
    const QJsonObject config{{QStringLiteral("user"), User},
                       {QStringLiteral("password"), Password},
                       {QStringLiteral("home"), home()},
                       {QStringLiteral("mode"), ModeName(mode)}};
    const QString configFile = QDir(workDir).filePath(QStringLiteral("ftpserver.json"));
    QFile file(configFile);
    // A failed open or write throws before the server is started.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config).toJson()) < 0)
        Fail(QStringLiteral("cannot write ") + configFile);
    file.close();
    m_process = std::make_unique<ChildProcess>();
    if (!m_process->start(Python(), {QStringLiteral(ZXF_FTP_SERVER_SCRIPT), configFile}))
        Fail(QStringLiteral("FTP server did not start"));
    // Waits, with a limit of 30000, for the first line the script prints.
    const QByteArray line = m_process->readLine(30000);
    if (!line.startsWith("PORT "))
        Fail(QStringLiteral("FTP server did not report its port: ") + QString::fromUtf8(line));
    // mid(5) skips the "PORT " prefix and converts the rest to the port number.
    m_port = line.mid(5).toInt();
}

FtpServer::~FtpServer()
{
    stop();
}

void FtpServer::stop()
{
    if (m_process)
        m_process->stop();
}

QString FtpServer::home() const
{
    return QDir(m_workDir).filePath(QStringLiteral("home"));
}

int ClosedPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port; closing the server leaves it with nothing
    // listening.
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}
