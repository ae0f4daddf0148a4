#pragma once

#include <QByteArray>
#include <QString>

namespace zxf {

class TzxfSetup;

// The firm's FTP server that XML exports go to. A host written "ftps://name" asks for an
// encrypted connection (explicit FTPS: the session is switched to TLS before the login, and the
// server's certificate is verified); a plain name or "ftp://name" is plain FTP.
struct FtpSettings
{
    QString host;
    int port = 21;
    QString userName;
    QString password;
    QString folder; // the remote folder; "/x" from the server's root, "x" from the login folder

    static FtpSettings fromSetup(const TzxfSetup &setup);
};

// Puts one file on the server: uploaded under its name + "~" into the remote folder, then
// renamed to its name, so the distributor's pick-up never sees a part of it. The login goes to
// the server in the session only: the password is never part of an address, a log line or a
// message. Passive transfers over IPv4, no proxy.
class FtpUploader
{
public:
    explicit FtpUploader(FtpSettings settings);

    // Raises zxf::Error with the reason in words (server unreachable, login refused, folder
    // missing, rename refused, connection lost, ...).
    void upload(const QString &localFile) const;

private:
    QByteArray remoteUrl(const QString &remoteName) const;
    QString describeFailure(int code, const QString &detail, const QString &remoteName) const;

    FtpSettings m_settings;
};

// The upload step of the XML export: shows "Заявка сохранена на сервер FTP." or "Неудачная
// попытка отправки файла на сервер. " with the reason (information boxes); true on success.
bool UploadExportFile(const FtpUploader &uploader, const QString &localFile);

} // namespace zxf
