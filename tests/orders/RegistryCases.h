#pragma once

#include "CaseName.h"

#include "core/Messages.h"
#include "orders/OrderRegistry.h"
#include "orders/RegistryDatabase.h"

#include <QMutex>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace zxf::test {

// Keeps every message box; safe to use from several threads.
class ThreadSafeSink final : public MessageSink
{
public:
    void show(Kind, const QString &text) override { add(text); }
    bool confirm(const QString &text, bool) override
    {
        add(text);
        return true;
    }
    int askTwoButtons(const QString &text, const QString &, const QString &, const QString &) override
    {
        add(text);
        return 1;
    }
    QStringList texts() const
    {
        QMutexLocker lock(&m_mutex);
        return m_texts;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_texts.clear();
    }

private:
    void add(const QString &text)
    {
        QMutexLocker lock(&m_mutex);
        m_texts << text;
    }
    mutable QMutex m_mutex;
    QStringList m_texts;
};

// A kind of registry database the cases run on: its name, which ends the test names
// ("RegistryTest.SortOrdersAndFind/Sqlite"), and the location of a fresh, empty registry in a
// temporary folder (SQLite) or a database of its own (PostgreSQL).
struct RegistryBackend
{
    const char *name;
    std::function<RegistryDatabase::Location(const QString &tempFolder)> location;
    // The environment variable that must be set for the backend to be there; the cases are
    // skipped without it.
    const char *requiredVariable = nullptr;
};

void PrintTo(const RegistryBackend &backend, std::ostream *out);

class RegistryTest : public ::testing::TestWithParam<RegistryBackend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes an order file below the orders folder (sub-folder allowed) and returns its path.
    QString writeOrder(const QString &relativeName, const QString &orderNo, const QString &customer = QString());
    QString folder(const QString &name) const { return m_dir.filePath(name); }
    OrderRegistry &registry() { return *m_registry; }
    QStringList numbers(OrderRegistry::SortOrder order = OrderRegistry::SortOrder::ByNumber);
    // A row as another program (or a hand) could have written it.
    void insertRow(const QString &orderNo, const QString &orderFile);
    // Registers an order with these values, as its window would (no file needed).
    void addOrder(const QString &orderNo, const QString &customer, const QString &object = QString(),
                  double regDate = 45000);
    // The test's connection to the registry.
    static QSqlDatabase database();

    RegistryDatabase::Location location;
    ThreadSafeSink sink;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<OrderRegistry> m_registry;
};

// The registry with five orders whose sort orders differ by letter case and Ё.
class RegistryReaderTest : public RegistryTest
{
protected:
    void SetUp() override;
    // Forty more with many equal dates, customers and objects.
    void addMany();
    const RegistryReader &reader() { return registry().reader(); }
};

} // namespace zxf::test
