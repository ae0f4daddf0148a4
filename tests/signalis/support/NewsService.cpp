/*
 * Starts the news service script under python3 as a ChildProcess and steers it through files in
 * the work directory. Tests rewrite control.json to change its behaviour and read requests.jsonl
 * for what it received. For HTTPS a self-signed certificate is made with openssl before the
 * service starts, and the control file is written first so the script finds one. The constructor
 * blocks until the service prints "READY <port>", and that port builds both URLs.
 */
#include "NewsService.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <stdexcept>

namespace {

QString ScriptPath() { return QStringLiteral(NEWS_SERVICE_SCRIPT); }

// Thrown from the constructor, this still destroys m_process, whose destructor stops the child.
void Fail(const QString &message) { throw std::runtime_error(message.toStdString()); }

} // namespace

NewsService::NewsService(const QString &workDir, Scheme scheme)
    : m_workDir(workDir), m_scheme(scheme)
{
    if (m_scheme == Scheme::Https)
        makeCertificate();
    setControl({});
    // Port 0 lets the service choose a free port, which it then reports.
    QStringList arguments{ScriptPath(), QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--control"),
                          QDir(m_workDir).filePath(QStringLiteral("control.json")),
                          QStringLiteral("--record"),
                          QDir(m_workDir).filePath(QStringLiteral("requests.jsonl"))};
    if (m_scheme == Scheme::Https)
        arguments << QStringLiteral("--cert") << m_certificateFile << QStringLiteral("--key")
                  << m_keyFile;
    // Together with the stdin pipe of ChildProcess this ends the service when the test process
    // ends.
    arguments << QStringLiteral("--stop-on-stdin-eof");
    m_process = std::make_unique<ChildProcess>();
    if (!m_process->start(QStringLiteral("python3"), arguments))
        Fail(QStringLiteral("news service did not start"));
    const QByteArray line = m_process->readLine(30000);
    if (!line.startsWith("READY "))
        Fail(QStringLiteral("news service did not report its port: ") + QString::fromUtf8(line));
    // "READY " has six characters, so "READY 41235" gives 41235; text that is no number gives 0.
    m_port = line.mid(6).toInt();
}

NewsService::~NewsService() { stop(); }

void NewsService::stop()
{
    if (m_process)
        m_process->stop();
}

QString NewsService::listUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/urllist.host.json")
        .arg(m_scheme == Scheme::Https ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

QString NewsService::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/api")
        .arg(m_scheme == Scheme::Https ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

void NewsService::setControl(const QJsonObject &control)
{
    m_control = control;
    // QSaveFile writes a temporary file and renames it on commit, so the service never reads a
    // half-written document.
    QSaveFile file(QDir(m_workDir).filePath(QStringLiteral("control.json")));
    if (!file.open(QIODevice::WriteOnly))
        Fail(QStringLiteral("cannot write the control file"));
    file.write(QJsonDocument(control).toJson());
    if (!file.commit())
        Fail(QStringLiteral("cannot write the control file"));
}

void NewsService::release(const QString &gate)
{
    // Keeps the other keys of the current document; releasing the same gate twice lists it twice.
    QJsonObject control = m_control;
    QJsonArray released = control.value(QStringLiteral("released")).toArray();
    released.append(gate);
    control.insert(QStringLiteral("released"), released);
    setControl(control);
}

QList<QJsonObject> NewsService::requests() const
{
    QList<QJsonObject> result;
    QFile file(QDir(m_workDir).filePath(QStringLiteral("requests.jsonl")));
    // No record file yet means no requests; a line that is not a JSON object adds an empty object.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            result.append(QJsonDocument::fromJson(line).object());
    }
    return result;
}

QList<QJsonObject> NewsService::posts() const
{
    QList<QJsonObject> result;
    for (const QJsonObject &request : requests()) {
        if (request.value(QStringLiteral("method")).toString() == QLatin1String("POST"))
            result.append(request);
    }
    return result;
}

void NewsService::makeCertificate()
{
    m_certificateFile = QDir(m_workDir).filePath(QStringLiteral("cert.pem"));
    m_keyFile = QDir(m_workDir).filePath(QStringLiteral("key.pem"));
    ChildProcess openssl;
    const bool started = openssl.start(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
         QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-keyout"), m_keyFile, QStringLiteral("-out"), m_certificateFile,
         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
         QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!started || openssl.waitForExit(60000) != 0)
        Fail(QStringLiteral("openssl could not make the test certificate"));
}
