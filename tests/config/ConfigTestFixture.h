/*
 * Gives the configuration tests a message sink and a clean starting state. RecordingSink keeps
 * every shown text in order and answers every question with one fixed reply. Before each test,
 * ConfigFixture deletes the user store file, clears the install configuration and the command
 * line, and installs the sink; afterwards it detaches the sink. addConfig writes the four folder
 * values of one named configuration into the store.
 */
#pragma once

#include "config/InstallConfig.h"
#include "core/Messages.h"
#include "core/ProcessUtils.h"
#include "core/UserStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace zxf::test {

// Keeps every message box the code under test shows.
class RecordingSink final : public MessageSink
{
public:
    struct Box { Kind kind; QString text; };
    QList<Box> boxes;

    void show(Kind kind, const QString &text) override { boxes.append({kind, text}); }
    // Confirmations always answer yes and two-button questions always return 1, so code that asks
    // always takes the same branch. Both texts are recorded as Plain boxes.
    bool confirm(const QString &text, bool) override { boxes.append({Kind::Plain, text}); return true; }
    int askTwoButtons(const QString &text, const QString &, const QString &, const QString &) override
    {
        boxes.append({Kind::Plain, text});
        return 1;
    }
    QStringList texts() const
    {
        QStringList result;
        for (const auto &b : boxes)
            result << b.text;
        return result;
    }
};

// A fresh user store, a temporary folder, no configuration values and a recording sink.
class ConfigFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    RecordingSink sink;
    UserStore store;

    void SetUp() override
    {
        // The store object is new for each test, but its file on disk is not. Deleting the file
        // keeps values from an earlier test out of this one.
        QFile::remove(store.filePath());
        SetInstallConfig({});
        SetCommandLineParameters({});
        SetMessageSink(&sink);
    }
    void TearDown() override
    {
        // The sink is a member of the fixture, so it is detached here before the fixture is
        // destroyed.
        SetMessageSink(nullptr);
        SetInstallConfig({});
    }

    QString folder(const QString &name) const { return dir.filePath(name); }

    void addConfig(const QString &name, const QString &catalog, const QString &server,
                   const QString &report, const QString &temp)
    {
        // Each configuration is kept as a subkey named after it, under the list key and a
        // backslash.
        const QString key = kConfigListKey + QLatin1Char('\\') + name;
        store.writeString(key, QStringLiteral("ZXFCatalogDir"), catalog);
        store.writeString(key, QStringLiteral("ZXFServerName"), server);
        store.writeString(key, QStringLiteral("ZXFReportDir"), report);
        store.writeString(key, QStringLiteral("ZXFTempDir"), temp);
    }
};

} // namespace zxf::test
