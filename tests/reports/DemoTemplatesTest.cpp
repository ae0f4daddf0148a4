#include "DemoInstallation.h"
#include "DemoOrder.h"

#include "catalog/CatalogSnapshot.h"
#include "config/InstallConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The demo report templates run by zorvex-cli report, as the program it is, on the demo order
// and the demo selection of a demo installation (the configuration "Demo", preselected in the
// test's private settings store, which the command inherits).

using namespace zxf;

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

QString readText(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class DemoTemplates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        demo.open();
        const auto catalog = CatalogSnapshot::load(QSqlDatabase::database(QStringLiteral("ZOVA_Catalog")));
        selectionFile = SaveDemoSelection(*catalog, OrdersDir(), SelectionDir());
        orderFile = QDir(OrdersDir()).filePath(QStringLiteral("Демо-1.zfo370"));
    }

    static CliRun report(const QStringList &args)
    {
        QProcess process;
        process.start(QStringLiteral(ZXF_CLI_PATH), QStringList{QStringLiteral("report")} + args);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
    static QString demoTemplate(const char *name) { return QDir(ReportDir()).filePath(QString::fromLatin1(name)); }
    QString temp(const QString &name) const { return dir.filePath(name); }

    DemoInstallation demo;
    QTemporaryDir dir;
    QString orderFile;
    QString selectionFile;
};

TEST_F(DemoTemplates, EveryDemoTemplatePrintsItsDocument)
{
    struct Case
    {
        const char *templateName;
        bool onSelection;
        const char *output;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        // Amounts group their thousands with no-break spaces.
        {"order.xml", false, "order.txt",
         {"ООО «Оконный двор»", "ЗАКАЗ № Демо-1", "Иванов Пётр Сергеевич", "Окно штульповое", "1400 × 1500",
          "Итого без НДС:", "62\u00a0324,74", "НДС 20%:", "12\u00a0464,95", "74\u00a0789,68",
          "Семьдесят четыре тысячи семьсот восемьдесят девять рублей 68 копеек", "/ Ковалёв Пётр Сергеевич /",
          "Страница 1 из 1"},
         {"ЭСКИЗ ИЗДЕЛИЯ"}},
        // The stulp pair has a composition on each sash, the door's sets come in one.
        {"fittings.xml", false, "fittings.txt",
         {"Позиция 004. Окно штульповое", "Створка 1: ", "Створка 2: ", "без ручки", "Позиция 005. Дверь входная",
          "AX-SHM-P"},
         {"Позиция 006"}},
        {"matlist.xml", false, "matlist.csv", {"AX-BLOK-9", "Блокиратор ошибочного открывания, ось 9", "PO-DV3-SI"}, {}},
        // The selection leaves the door out: no door articles, no amount in words.
        {"selmat.xml", true, "selmat.txt",
         {"Ведомость материалов выборки № В-1", "Заказы: Демо-1", "Окно арочное", "AX-UGA-700"},
         {"PO-DV3-SI", "Дверь входная"}},
        {"order.xml", false, "order.html", {"<img", "ZXFImage1", "LogoPicture", "ЗАКАЗ № Демо-1"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        const QString output = temp(QString::fromLatin1(c.output));
        const CliRun run = report({demoTemplate(c.templateName), c.onSelection ? selectionFile : orderFile,
                                   QStringLiteral("-o"), output});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString text = readText(output);
        for (const QString &expected : c.present)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
        for (const QString &unexpected : c.absent)
            EXPECT_FALSE(text.contains(unexpected)) << unexpected.toStdString();
    }

    const CliRun pdf = report({demoTemplate("order.xml"), orderFile, QStringLiteral("-o"), temp(QStringLiteral("a.pdf"))});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    EXPECT_TRUE(pdf.out.contains(QStringLiteral("1 page(s)"))) << pdf.out.toStdString();
    QFile written(temp(QStringLiteral("a.pdf")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(4).startsWith("%PDF"));
}

TEST_F(DemoTemplates, BadRequestsAndTemplateErrorsWriteNothing)
{
    QFile broken(temp(QStringLiteral("broken.xml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n"
                 "  <band type=\"MasterData\" name=\"Rows\" dataset=\"frdOrderPosSpec\" height=\"5\">\n"
                 "    <text name=\"Cost\" width=\"20\" height=\"5\">[_POS_COSTT]</text>\n"
                 "  </band>\n</report>\n");
    broken.close();
    struct Case
    {
        QStringList args;
        int exitCode;
        QStringList message;
    };
    const QString out = temp(QStringLiteral("out.pdf"));
    const Case cases[] = {
        {{temp(QStringLiteral("broken.xml")), orderFile, QStringLiteral("-o"), out},
         1,
         {"broken.xml", "строка 4", "объект [Cost]", "_POS_COSTT"}},
        {{demoTemplate("none.xml"), orderFile, QStringLiteral("-o"), out}, 1, {"none.xml"}},
        {{demoTemplate("order.xml"), temp(QStringLiteral("none.zfo370")), QStringLiteral("-o"), out}, 1, {"none.zfo370"}},
        {{demoTemplate("order.xml"), orderFile, QStringLiteral("-o"), temp(QStringLiteral("a.doc"))},
         2,
         {".pdf, .html, .csv or .txt"}},
        {{demoTemplate("order.xml"), temp(QStringLiteral("a.txt")), QStringLiteral("-o"), out},
         2,
         {".zfo370", ".zfs370"}},
        {{demoTemplate("order.xml"), orderFile, QStringLiteral("-o"), out, QStringLiteral("--config"),
          QStringLiteral("Нет")},
         1,
         {"configuration"}},
        {{demoTemplate("order.xml"), orderFile}, 2, {"Usage: zorvex-cli report"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = report(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        for (const QString &part : c.message)
            EXPECT_TRUE(run.err.contains(part)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
