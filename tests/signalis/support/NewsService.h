#pragma once

#include "ChildProcess.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

// Runs tools/newsservice/newsservice.py on 127.0.0.1 with a free port for one test, over
// HTTP or over HTTPS with a certificate made for the run. Stopped by the destructor.
class NewsService
{
public:
    enum class Scheme { Http, Https };

    // workDir receives the control, record and certificate files. Raises std::runtime_error
    // when the service does not come up.
    explicit NewsService(const QString &workDir, Scheme scheme = Scheme::Http);
    ~NewsService();
    NewsService(const NewsService &) = delete;
    NewsService &operator=(const NewsService &) = delete;

    void stop();

    int port() const { return m_port; }
    QString listUrl() const;
    QString baseUrl() const; // the base address the list announces
    // The certificate to trust for HTTPS (empty over HTTP).
    QString certificateFile() const { return m_certificateFile; }

    // Replaces the control document (see newsservice.py).
    void setControl(const QJsonObject &control);
    QJsonObject control() const { return m_control; }
    // Lets requests held at the gate go.
    void release(const QString &gate);

    // Every request received so far, oldest first.
    QList<QJsonObject> requests() const;
    QList<QJsonObject> posts() const;

private:
    void makeCertificate();

    QString m_workDir;
    Scheme m_scheme;
    QString m_certificateFile;
    QString m_keyFile;
    QJsonObject m_control;
    std::unique_ptr<ChildProcess> m_process;
    int m_port = 0;
};
