/*
 * Uploads one export file to the configured FTP server with libcurl. upload checks the host and
 * the file name, opens the local file and builds the remote address for name + "~". It then sets
 * up one handle with timeouts, login and optional TLS, streams the file through ReadFromFile, and
 * renames the file on the server with RNFR/RNTO commands after the transfer. describeFailure turns
 * a libcurl failure into a message naming the server, and UploadExportFile turns the outcome into
 * an information box.
 */
#include "exports/FtpUpload.h"

#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace zxf {

namespace {

const QString kSecureScheme = QStringLiteral("ftps://");
const QString kPlainScheme = QStringLiteral("ftp://");
// Long enough for a slow line, short enough that a dead server does not hang the export.
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStalledSeconds = 60;

// Initialises libcurl's global state when it is constructed and cleans it up when destroyed;
// upload holds the only instance, as a function-local static.
struct CurlGlobal
{
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

struct CurlEasyDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};

struct CurlListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// libcurl's read callback: it copies up to size * count bytes from the open QFile. A return of 0
// at end of file ends the upload, and a read error aborts it.
size_t ReadFromFile(char *buffer, size_t size, size_t count, void *userData)
{
    auto *file = static_cast<QFile *>(userData);
    const qint64 read = file->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

bool isSecure(const QString &host)
{
    return host.startsWith(kSecureScheme, Qt::CaseInsensitive);
}

QString bareHost(const QString &host)
{
    QString name = host.trimmed();
    for (const QString &scheme : {kSecureScheme, kPlainScheme})
        if (name.startsWith(scheme, Qt::CaseInsensitive))
            name = name.mid(scheme.size());
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return name;
}

// Turns a failed option setting into a zxf::Error carrying libcurl's own text.
void check(CURLcode code)
{
    if (code != CURLE_OK)
        throw Error(QString::fromUtf8(curl_easy_strerror(code)));
}

// A name that reaches the server in a command: a line break in it would start another command.
void requireSingleLine(const QString &name)
{
    // Any C0 control character or DEL is refused, not only CR and LF.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw Error(QStringLiteral("Имя файла \"%1\" содержит управляющие символы").arg(PrintableMessage(name)));
}

} // namespace

FtpSettings FtpSettings::fromSetup(const TzxfSetup &setup)
{
    return {setup.ftpHost, setup.ftpPort, setup.ftpUserName, setup.ftpPassword, setup.ftpDir};
}

FtpUploader::FtpUploader(FtpSettings settings) : m_settings(std::move(settings))
{
}

QByteArray FtpUploader::remoteUrl(const QString &remoteName) const
{
    QString folder = m_settings.folder.trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QByteArray path;
    // "%2F" as the first part makes the server change to its root first.
    if (folder.startsWith(QLatin1Char('/')))
        path += "%2F";
    for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += QUrl::toPercentEncoding(part) + '/';
    path += QUrl::toPercentEncoding(remoteName);
    // toAce gives the ASCII form of an international host name; when it yields nothing, the name
    // is used as UTF-8 bytes.
    QByteArray host = QUrl::toAce(bareHost(m_settings.host));
    if (host.isEmpty())
        host = bareHost(m_settings.host).toUtf8();
    return "ftp://" + host + ':' + QByteArray::number(m_settings.port) + '/' + path;
}

void FtpUploader::upload(const QString &localFile) const
{
    // Being a function-local static, it initialises libcurl on the first upload, before any handle
    // is made.
    static CurlGlobal curlGlobal;
    if (bareHost(m_settings.host).isEmpty())
        throw Error(QStringLiteral("Не указан сервер FTP"));
    const QString name = QFileInfo(localFile).fileName();
    requireSingleLine(name);
    // The server holds the file under this name during the transfer; the rename afterwards gives
    // it its final name.
    const QString temporaryName = name + QLatin1Char('~');
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть файл %1 (%2)").arg(localFile, file.errorString()));

    // The deleter frees the handle on every exit from upload, including the throws below.
    const std::unique_ptr<CURL, CurlEasyDeleter> curl(curl_easy_init());
    if (!curl)
        throw Error(QStringLiteral("Не удалось начать сеанс FTP"));
    CURL *h = curl.get();
    // libcurl writes its detailed error text here during the transfer; the buffer starts
    // zero-filled, so no detail reads as an empty string.
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = remoteUrl(temporaryName);
    const QByteArray user = m_settings.userName.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray renameFrom = "RNFR " + temporaryName.toUtf8();
    const QByteArray renameTo = "RNTO " + name.toUtf8();
    // The command list must outlive curl_easy_perform; the unique_ptr frees it when upload
    // returns.
    std::unique_ptr<curl_slist, CurlListDeleter> rename(curl_slist_append(nullptr, renameFrom.constData()));
    curl_slist_append(rename.get(), renameTo.constData());

    check(curl_easy_setopt(h, CURLOPT_URL, url.constData()));
    check(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp"));
    check(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText));
    // Keeps libcurl from using signals for its timeouts.
    check(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(h, CURLOPT_NOPROXY, "*"));
    check(curl_easy_setopt(h, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4));
    check(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds));
    check(curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, kStalledSeconds));
    // A transfer slower than 1 byte per second for 60 seconds is aborted as stalled, which
    // describeFailure reports as a lost connection.
    check(curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L));
    check(curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kStalledSeconds));
    check(curl_easy_setopt(h, CURLOPT_USERNAME, user.constData()));
    check(curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData()));
    if (isSecure(m_settings.host)) {
        // CURLUSESSL_ALL makes the whole session use TLS or fails with CURLE_USE_SSL_FAILED;
        // VERIFYHOST 2 requires the certificate's name to match the host.
        check(curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)));
        check(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
        check(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    }
    check(curl_easy_setopt(h, CURLOPT_UPLOAD, 1L));
    check(curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadFromFile));
    check(curl_easy_setopt(h, CURLOPT_READDATA, &file));
    check(curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size())));
    // The post-quote commands run only after the upload has finished; a refused rename gives
    // CURLE_QUOTE_ERROR.
    check(curl_easy_setopt(h, CURLOPT_POSTQUOTE, rename.get()));

    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK)
        throw Error(describeFailure(result, QString::fromUtf8(errorText), temporaryName));
}

QString FtpUploader::describeFailure(int code, const QString &detail, const QString &remoteName) const
{
    const QString server = QStringLiteral("%1:%2").arg(bareHost(m_settings.host)).arg(m_settings.port);
    QString reason;
    switch (CURLcode(code)) {
    case CURLE_COULDNT_RESOLVE_HOST:
        reason = QStringLiteral("Сервер FTP %1 не найден").arg(server);
        break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        reason = QStringLiteral("Нет соединения с сервером FTP %1").arg(server);
        break;
    case CURLE_LOGIN_DENIED:
        reason = QStringLiteral("Сервер FTP %1 отклонил учетную запись \"%2\" или пароль").arg(server, m_settings.userName);
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        reason = QStringLiteral("На сервере FTP %1 нет удаленного каталога \"%2\" или доступ к нему запрещен")
                     .arg(server, m_settings.folder);
        break;
    case CURLE_UPLOAD_FAILED:
        reason = QStringLiteral("Сервер FTP %1 не принял файл \"%2\"").arg(server, remoteName);
        break;
    case CURLE_QUOTE_ERROR:
        // chopped(1) drops the "~" to name the target: "a.xml~" is to be renamed to "a.xml".
        reason = QStringLiteral("Сервер FTP %1 не дал переименовать \"%2\" в \"%3\"")
                     .arg(server, remoteName, remoteName.chopped(1));
        break;
    case CURLE_USE_SSL_FAILED:
        reason = QStringLiteral("Сервер FTP %1 не поддерживает защищенное соединение").arg(server);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
        reason = QStringLiteral("Сертификат сервера FTP %1 не прошел проверку").arg(server);
        break;
    // Transport and passive-mode failures are all reported as a broken connection with no file
    // delivered.
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_WEIRD_SERVER_REPLY:
        reason = QStringLiteral("Связь с сервером FTP %1 прервана, файл не передан").arg(server);
        break;
    default:
        reason = QStringLiteral("Ошибка обмена с сервером FTP %1: %2")
                     .arg(server, QString::fromUtf8(curl_easy_strerror(CURLcode(code))));
        break;
    }
    // libcurl's detail, when there is one, follows the reason in parentheses.
    QString message = detail.trimmed().isEmpty() ? reason : reason + QStringLiteral(" (%1)").arg(detail.trimmed());
    // A server may answer with any text; a password it repeats never reaches a message.
    if (m_settings.password.size() >= 3)
        message.replace(m_settings.password, QStringLiteral("***"));
    return message;
}

bool UploadExportFile(const FtpUploader &uploader, const QString &localFile)
{
    try {
        uploader.upload(localFile);
    } catch (const Error &e) {
        ShowInfo(QStringLiteral("Неудачная попытка отправки файла на сервер. ") + e.message());
        return false;
    }
    ShowInfo(QStringLiteral("Заявка сохранена на сервер FTP."));
    return true;
}

} // namespace zxf
