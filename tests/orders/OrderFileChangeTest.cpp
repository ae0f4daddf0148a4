// Order files are read from their mapping: one that another program changes while it is read
// is refused, and the order keeps what it had.

#include "LegacyOrderWriter.h"
#include "OrderSamples.h"

#include "orders/Order.h"
#include "orders/VersionPolicy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace zxf;
using namespace zxf::test;
using Status = FileLoadResult::Status;

namespace {

// Answers the conversion question of an older file, halfway through its read, after making
// its change to the file.
class ChangingPolicy final : public VersionPolicy
{
public:
    explicit ChangingPolicy(std::function<void()> change) : m_change(std::move(change)) {}
    bool confirmConversion(const QString &) override
    {
        m_change();
        return true;
    }
    void refuseNewerVersion(const QString &) override {}

private:
    std::function<void()> m_change;
};

class OrderFileChangeTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &data) const
    {
        const QString file = dir.filePath(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return file;
    }

    QTemporaryDir dir;
};

TEST_F(OrderFileChangeTest, AFileChangedWhileReadIsRefusedAndTheOrderKept)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &file)> change;
        Status status;
    };
    const Case cases[] = {
        {"untouched", [](const QString &) {}, Status::Converted},
        // the pages past the new end read as zeros, which the reader would call an unknown tag
        {"cut short", [](const QString &file) { QFile::resize(file, 200); }, Status::Failed},
        {"grown",
         [](const QString &file) {
             QFile f(file);
             f.open(QIODevice::Append);
             f.write(QByteArray(16, '\0'));
         },
         Status::Failed},
    };
    TzxfOrder source;
    FillOrder(source, 40);
    const QByteArray bytes = WriteLegacyOrder(source, QStringLiteral("25.12.2019"));
    ASSERT_GT(bytes.size(), 4 * 4096);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write(QStringLiteral("old.zfo370"), bytes);
        ChangingPolicy policy([&] { c.change(file); });
        TzxfOrder order;
        order.Customer = QStringLiteral("before");
        const FileLoadResult result = order.ReadFile(file, policy);
        EXPECT_EQ(result.status, c.status) << result.message.toStdString();
        if (c.status == Status::Failed) {
            EXPECT_EQ(result.message.toStdString(),
                      QStringLiteral("Ошибка загрузки заказа!\r\n(%1: файл изменился во время чтения)")
                          .arg(QDir::toNativeSeparators(file))
                          .toStdString());
            EXPECT_EQ(order.Customer, QStringLiteral("before"));
            EXPECT_EQ(order.Count(), 0);
        } else {
            EXPECT_EQ(order.Count(), 40);
        }
    }
}

} // namespace
