#pragma once

#include "ModalAnswers.h"
#include "NewsService.h"

#include "signalis/Signalis.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The library's windows on a real service instance talking to the reference news service.
class WindowsTest : public ::testing::Test
{
protected:
    static const QString ConfigPath;

    void SetUp() override;
    void TearDown() override;

    // The instance posts the session request and holds this reply as its current one.
    void receive(const QJsonObject &reply);
    // Bodies of the posts the service received on that path ("/api/sendmessage"), oldest first.
    QList<QJsonObject> postedBodies(const QString &path) const;

    QTemporaryDir m_dir;
    std::unique_ptr<NewsService> m_service;
    std::shared_ptr<zxf::TSignalis> m_signalis;
};

// One item of a reply's news arrays.
QJsonObject Item(int id, int grp = 0, const QString &text = QStringLiteral("Текст"), const QString &url = QString());
QJsonObject ReplyWith(const QString &kind, const QJsonArray &items);
