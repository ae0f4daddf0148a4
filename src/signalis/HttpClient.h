#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

namespace zxf {

struct HttpReply
{
    int status = 0;
    QString reason; // reason phrase of the status line; empty over HTTP/2
    QByteArray body;

    bool isSuccess() const { return status >= 200 && status <= 299; }
};

// One blocking HTTP(S) exchange at a time on the calling thread (libcurl easy interface).
// Peer and host are always verified against the system's certificate authorities plus the
// file SIGNALIS_CA_BUNDLE names, if any. Only http and https are spoken; redirects never
// go from https down to http. Transport failures raise HttpError.
class HttpClient
{
public:
    // The trust bundle to use instead of the system default: empty when SIGNALIS_CA_BUNDLE is
    // not set, otherwise the system bundle followed by that file.
    static QByteArray TrustBundle();
    // Initialises libcurl once per process image; call before starting any thread that posts.
    static void GlobalInit();

    // connectTimeoutMs bounds the connection, responseTimeoutMs the wait for the reply after
    // it. A set cancel flag aborts a running exchange.
    HttpClient(int connectTimeoutMs, int responseTimeoutMs, QByteArray trustBundle,
               const std::atomic<bool> *cancel);

    HttpReply get(const QString &url) const;
    // Sends body as application/json.
    HttpReply post(const QString &url, const QByteArray &body) const;

private:
    HttpReply perform(const QString &url, const QByteArray *postBody) const;

    int m_connectTimeoutMs;
    int m_responseTimeoutMs;
    QByteArray m_trustBundle;
    const std::atomic<bool> *m_cancel;
};

} // namespace zxf
