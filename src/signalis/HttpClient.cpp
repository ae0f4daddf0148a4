/*
 * Runs one HTTP(S) request at a time through the libcurl easy interface and gathers the reply.
 * perform makes a fresh easy handle per call and points three callbacks at one Exchange on its
 * stack: OnBody appends the body, OnHeader keeps the reason phrase and OnProgress polls the cancel
 * flag. A failing option or transfer becomes an HttpError carrying libcurl's message. The status
 * is read from the handle only after a transfer that succeeded.
 */
#include "signalis/HttpClient.h"

#include "signalis/SignalisError.h"

#include <QFile>
#include <curl/curl.h>
#include <memory>

namespace zxf {

namespace {

// libcurl's process-wide state; released when the library image goes away.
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

struct Exchange
{
    HttpReply reply;
    const std::atomic<bool> *cancel = nullptr;
};

size_t OnBody(char *data, size_t size, size_t count, void *userData)
{
    auto *exchange = static_cast<Exchange *>(userData);
    exchange->reply.body.append(data, static_cast<qsizetype>(size * count));
    // Reporting fewer bytes than were received would make libcurl fail the transfer, so the whole
    // chunk is always taken.
    return size * count;
}

// Keeps the reason phrase of the last status line (redirects bring several).
size_t OnHeader(char *data, size_t size, size_t count, void *userData)
{
    auto *exchange = static_cast<Exchange *>(userData);
    // Trimming drops the CR LF ending. "HTTP/1.1 404 Not Found" keeps the words after the second,
    // "Not Found". "HTTP/2 200" has no third word and leaves the reason empty.
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> parts = line.split(' ');
        exchange->reply.reason = QString::fromLatin1(parts.mid(2).join(' '));
    }
    return size * count;
}

int OnProgress(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *exchange = static_cast<Exchange *>(userData);
    // A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which perform turns
    // into an HttpError. Without a cancel flag nothing aborts the transfer here.
    return exchange->cancel != nullptr && exchange->cancel->load() ? 1 : 0;
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Check(CURLcode code)
{
    if (code != CURLE_OK)
        throw HttpError(QString::fromUtf8(curl_easy_strerror(code)));
}

} // namespace

void HttpClient::GlobalInit()
{
    // A function-local static is built once even when several threads call at the same time, and
    // it is torn down at exit.
    static CurlGlobal curlGlobal;
}

QByteArray HttpClient::TrustBundle()
{
    const QString extraFile = qEnvironmentVariable("SIGNALIS_CA_BUNDLE");
    if (extraFile.isEmpty())
        return {};
    const QByteArray extra = ReadFile(extraFile);
    if (extra.isEmpty())
        return {};
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    // This is libcurl's built-in CA file. When it is unknown or unreadable, the bundle is the
    // extra file alone.
    QByteArray bundle = info->cainfo != nullptr ? ReadFile(QString::fromUtf8(info->cainfo))
                                                : QByteArray();
    // Keeps the last certificate of the system bundle from running into the first one of the extra
    // file.
    if (!bundle.isEmpty() && !bundle.endsWith('\n'))
        bundle += '\n';
    return bundle + extra;
}

HttpClient::HttpClient(int connectTimeoutMs, int responseTimeoutMs, QByteArray trustBundle,
                       const std::atomic<bool> *cancel)
    : m_connectTimeoutMs(connectTimeoutMs), m_responseTimeoutMs(responseTimeoutMs),
      m_trustBundle(std::move(trustBundle)), m_cancel(cancel)
{
}

HttpReply HttpClient::get(const QString &url) const { return perform(url, nullptr); }

HttpReply HttpClient::post(const QString &url, const QByteArray &body) const
{
    return perform(url, &body);
}

HttpReply HttpClient::perform(const QString &url, const QByteArray *postBody) const
{
    GlobalInit();
    const std::unique_ptr<CURL, CurlEasyDeleter> curl(curl_easy_init());
    if (!curl)
        throw HttpError(QStringLiteral("Cannot create an HTTP session"));
    CURL *h = curl.get();
    Exchange exchange;
    exchange.cancel = m_cancel;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    // Chooses the redirect rule below: a request begun over https may be redirected only to https,
    // one begun over http to either.
    const bool secure = url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);

    Check(curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData()));
    Check(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText));
    // Keeps libcurl from using signals for its timeouts, since requests may run on worker threads.
    Check(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    Check(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
    Check(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L));
    Check(curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L));
    Check(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https"));
    Check(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    Check(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    // CURL_BLOB_COPY makes libcurl copy the bytes, so this stack struct only has to last until the
    // setopt call. An empty bundle keeps libcurl's default trust store.
    curl_blob trust{const_cast<char *>(m_trustBundle.constData()),
                    static_cast<size_t>(m_trustBundle.size()), CURL_BLOB_COPY};
    if (!m_trustBundle.isEmpty())
        Check(curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &trust));
    // The whole exchange may take the connection time plus the response time.
    Check(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeoutMs)));
    // With 5000 and 10000 the whole exchange is cut off after 15000 ms.
    Check(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                           static_cast<long>(m_connectTimeoutMs) + m_responseTimeoutMs));
    Check(curl_easy_setopt(h, CURLOPT_USERAGENT, "Signalis"));
    Check(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody));
    Check(curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange));
    Check(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader));
    Check(curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange));
    Check(curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L));
    Check(curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress));
    Check(curl_easy_setopt(h, CURLOPT_XFERINFODATA, &exchange));

    const std::unique_ptr<curl_slist, CurlListDeleter> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"));
    Check(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()));
    if (postBody != nullptr) {
        // The size is set first so the body is not measured as a C string. libcurl reads
        // POSTFIELDS in place during the transfer, and the caller's body outlives it.
        Check(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(postBody->size())));
        Check(curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->constData()));
    }

    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK) {
        QString message = QString::fromUtf8(curl_easy_strerror(result));
        if (errorText[0] != '\0')
            message += QLatin1String(": ") + QString::fromUtf8(errorText);
        throw HttpError(message);
    }
    long status = 0;
    // This is the status of the final response after any redirects. A 404 still returns normally,
    // and the caller checks isSuccess.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    exchange.reply.status = static_cast<int>(status);
    return exchange.reply;
}

} // namespace zxf
