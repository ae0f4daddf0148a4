#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace zxf {

// Failures inside the library. They never leave an exported call; the class name is what
// the log shows after "EXCEPTION: ".
class SignalisError : public std::exception
{
public:
    explicit SignalisError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    virtual QString className() const { return QStringLiteral("ESignalisError"); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Transport failure: no connection, TLS failure, time-out, cancelled transfer.
class HttpError : public SignalisError
{
public:
    using SignalisError::SignalisError;
    QString className() const override { return QStringLiteral("EHttpError"); }
};

// A JSON text that does not have the form a record needs.
class JsonReadError : public SignalisError
{
public:
    using SignalisError::SignalisError;
    QString className() const override { return QStringLiteral("EJsonReadError"); }
};

} // namespace zxf
