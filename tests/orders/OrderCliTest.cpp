// zorvex-cli order and selection commands on the fixture files: the JSON dump, the build
// from JSON, byte-identical conversion of current files and the version refusals; the exit
// codes of the registry commands.

#include "LegacyOrderWriter.h"
#include "OrderSamples.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/CurrencyRates.h"
#include "catalog/NamedDatabase.h"
#include "catalog/PriceContext.h"
#include "core/Error.h"
#include "engine/Construction.h"
#include "engine/FittingContext.h"
#include "orders/Order.h"
#include "orders/VersionPolicy.h"
#include "orders/OrderSelection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zxf;
using namespace zxf::test;

namespace {

QString fixture(const QString &name)
{
#ifdef ZXF_TEST_FIXTURES_DIR
    const QString base = QStringLiteral(ZXF_TEST_FIXTURES_DIR);
#else
    const QString base = qEnvironmentVariable("ZXF_TEST_FIXTURES");
#endif
    return QDir(base).filePath(QStringLiteral("orders/") + name);
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct CliRun
{
    int exitCode;
    QByteArray out;
    QString err;
};

CliRun cli(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(ZXF_CLI_PATH), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

class OrderCliTest : public ::testing::Test
{
protected:
    QString temp(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// The fixture files are frozen: a change of the writer or the reader shows up here. They are
// written by the disabled test below (run it with --gtest_also_run_disabled_tests).
TEST_F(OrderCliTest, DumpPrintsTheFileInFileOrderAndBuildWritesItBack)
{
    struct Case
    {
        const char *kind, *file, *json;
    };
    for (const Case &c : {Case{"order", "current.zfo370", "current.zfo370.json"},
                          Case{"selection", "current.zfs370", "current.zfs370.json"}}) {
        const CliRun dump = cli({QString::fromLatin1(c.kind), QStringLiteral("dump"), fixture(QString::fromLatin1(c.file))});
        ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
        EXPECT_EQ(dump.out, readFile(fixture(QString::fromLatin1(c.json)))) << c.file;

        const CliRun build = cli({QString::fromLatin1(c.kind), QStringLiteral("build"),
                               fixture(QString::fromLatin1(c.json)), temp(QStringLiteral("built"))});
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
        EXPECT_EQ(readFile(temp(QStringLiteral("built"))), readFile(fixture(QString::fromLatin1(c.file)))) << c.file;

        const CliRun convert = cli({QString::fromLatin1(c.kind), QStringLiteral("convert"),
                                 fixture(QString::fromLatin1(c.file)), temp(QStringLiteral("converted"))});
        ASSERT_EQ(convert.exitCode, 0) << convert.err.toStdString();
        EXPECT_EQ(readFile(temp(QStringLiteral("converted"))), readFile(fixture(QString::fromLatin1(c.file))));
    }
}

// Writing an order over a pipe (or a device such as /dev/null) is refused: the atomic save's
// rename would otherwise replace it with a regular file.
TEST_F(OrderCliTest, OutputThatIsNoRegularFileIsRefusedAndLeftAlone)
{
    const QString pipe = temp(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const CliRun convert = cli({QStringLiteral("order"), QStringLiteral("convert"), fixture(QStringLiteral("current.zfo370")), pipe});
    EXPECT_EQ(convert.exitCode, 1);
    EXPECT_TRUE(convert.err.contains(QStringLiteral("это не обычный файл"))) << convert.err.toStdString();
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    EXPECT_TRUE(QFileInfo(pipe).exists());
}

// "-" names standard input wherever a file is read; recalc, which writes the file back, refuses it.
TEST_F(OrderCliTest, FilesReadFromStandardInput)
{
    struct Case
    {
        const char *kind, *command, *file;
    };
    const Case cases[] = {
        {"order", "dump", "current.zfo370"},
        {"order", "show", "current.zfo370"},
        {"order", "convert", "v10.12.2008.zfo370"},
        {"selection", "dump", "current.zfs370"},
        {"selection", "convert", "current.zfs370"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.command + " " + c.file);
        const QString file = fixture(QString::fromLatin1(c.file));
        const bool convert = QByteArray(c.command) == "convert";
        const auto arguments = [&](const QString &in, const QString &out) {
            QStringList args{QString::fromLatin1(c.kind), QString::fromLatin1(c.command), in};
            return convert ? args << out : args;
        };
        const CliRun fromFile = cli(arguments(file, temp(QStringLiteral("from-file"))));
        const CliRun fromInput = cli(arguments(QStringLiteral("-"), temp(QStringLiteral("from-input"))), readFile(file));
        ASSERT_EQ(fromInput.exitCode, 0) << fromInput.err.toStdString();
        EXPECT_EQ(fromInput.out, fromFile.out);
        if (convert) {
            EXPECT_EQ(readFile(temp(QStringLiteral("from-input"))), readFile(temp(QStringLiteral("from-file"))));
        }
    }

    const CliRun damaged = cli({QStringLiteral("order"), QStringLiteral("dump"), QStringLiteral("-")},
                               readFile(fixture(QStringLiteral("current.zfo370"))).chopped(1));
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.contains(QStringLiteral("Ошибка загрузки заказа!"))) << damaged.err.toStdString();

    const CliRun recalc = cli({QStringLiteral("order"), QStringLiteral("recalc"), QStringLiteral("-"),
                               QStringLiteral("--catalog"), temp(QStringLiteral("catalog"))},
                              readFile(fixture(QStringLiteral("current.zfo370"))));
    EXPECT_EQ(recalc.exitCode, 1);
    EXPECT_TRUE(recalc.err.contains(QStringLiteral("standard input"))) << recalc.err.toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("-")));
}

TEST_F(OrderCliTest, OlderFilesConvertUnlessToldNo)
{
    const QString old = fixture(QStringLiteral("v10.12.2008.zfo370"));
    const CliRun declined = cli({QStringLiteral("order"), QStringLiteral("convert"), old, temp(QStringLiteral("a")),
                              QStringLiteral("--convert"), QStringLiteral("no")});
    EXPECT_NE(declined.exitCode, 0);
    EXPECT_TRUE(declined.err.contains(QStringLiteral("Необходимо конвертировать файл заказа!")));
    EXPECT_FALSE(QFile::exists(temp(QStringLiteral("a"))));

    const CliRun converted = cli({QStringLiteral("order"), QStringLiteral("convert"), old, temp(QStringLiteral("b"))});
    ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    const CliRun dump = cli({QStringLiteral("order"), QStringLiteral("dump"), temp(QStringLiteral("b"))});
    EXPECT_TRUE(dump.out.contains("\"FileVersion\": \"26.12.2019\""));
    EXPECT_TRUE(dump.out.contains("\"LegacyText1\": \"\""));

    const CliRun legacy = cli({QStringLiteral("order"), QStringLiteral("dump"), old});
    EXPECT_TRUE(legacy.out.contains("\"FileVersion\": \"10.12.2008\""));
    EXPECT_TRUE(legacy.out.contains("\"LegacyText1\": \"старое поле 1\""));
}

TEST_F(OrderCliTest, NewerFilesAreRefusedWithTheWarningAndLeftAlone)
{
    const QString newer = temp(QStringLiteral("newer.zfo370"));
    QFile::copy(fixture(QStringLiteral("v01.01.2020.zfo370")), newer);
    const QByteArray before = readFile(newer);
    for (const QString &sub : {QStringLiteral("dump"), QStringLiteral("show")}) {
        const CliRun run = cli({QStringLiteral("order"), sub, newer});
        EXPECT_EQ(run.exitCode, 1) << sub.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Вы пытаетесь открыть заказ, созданный более новой версией")));
        EXPECT_TRUE(run.err.contains(QStringLiteral("Загружаемая версия: 01.01.2020")));
    }
    const CliRun convert = cli({QStringLiteral("order"), QStringLiteral("convert"), newer, newer});
    EXPECT_EQ(convert.exitCode, 1);
    EXPECT_EQ(readFile(newer), before);
}

TEST_F(OrderCliTest, BadInputGivesAMessageAndAnExitCode)
{
    QFile json(temp(QStringLiteral("bad.json")));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"Positions": [{"Sash1": {"Points": [[0, 0]], "Sides": [{}, {}]}}]})");
    json.close();
    const CliRun build = cli({QStringLiteral("order"), QStringLiteral("build"), json.fileName(), temp(QStringLiteral("x"))});
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_TRUE(build.err.contains(QStringLiteral("Positions[0].Sash1.Sides"))) << build.err.toStdString();
    EXPECT_FALSE(QFile::exists(temp(QStringLiteral("x"))));

    const CliRun typo = cli({QStringLiteral("selection"), QStringLiteral("build"), fixture(QStringLiteral("current.zfo370.json")),
                          temp(QStringLiteral("y"))});
    EXPECT_EQ(typo.exitCode, 1);

    const CliRun show = cli({QStringLiteral("order"), QStringLiteral("show"), fixture(QStringLiteral("current.zfo370"))});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(show.out).contains(QStringLiteral("Итого: ")));
}

// Errors quote outside input (a JSON key, a file name); its control characters reach the
// terminal only as "\xNN".
TEST_F(OrderCliTest, ErrorMessagesNeverEchoControlCharacters)
{
    QFile json(temp(QStringLiteral("keys.json")));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"[2J": 1})");
    json.close();
    const CliRun build = cli({QStringLiteral("order"), QStringLiteral("build"), json.fileName(), temp(QStringLiteral("x"))});
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_TRUE(build.err.contains(QStringLiteral("JSON \\x1B[2J: unknown field"))) << build.err.toStdString();

    const CliRun show = cli({QStringLiteral("order"), QStringLiteral("show"), temp(QStringLiteral("a\x1B]0;x\x07.zfo370"))});
    EXPECT_EQ(show.exitCode, 1);
    EXPECT_TRUE(show.err.contains(QStringLiteral("a\\x1B]0;x\\x07.zfo370"))) << show.err.toStdString();
    for (const CliRun &run : {build, show})
        EXPECT_FALSE(run.err.contains(QChar(0x1B)) || run.err.contains(QChar(0x07)));
}

// A catalog folder with the articles of the sample positions, ART-0 priced in EUR and ART-1
// in RUB.
void writeCatalog(const QString &catalogDir)
{
    QDir().mkpath(catalogDir);
    {
        QSqlDatabase db = NamedDatabase::create(NamedDatabaseId::Catalog,
                                                NamedDatabase::filePath(NamedDatabaseId::Catalog, catalogDir),
                                                QStringLiteral("orders-cli-catalog"));
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Catalog\" (\"ID\", \"Name\", \"Price\", \"Currency\") VALUES "
                                          "('ART-0', 'a', 10, 2), ('ART-1', 'b', 1, 1)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Currency\" (\"Name\", \"ID\", \"Value\") VALUES "
                                          "('RUB', 1, '1.0000'), ('EUR', 2, '90.0000')")));
    }
    NamedDatabase::close(QStringLiteral("orders-cli-catalog"));
}

TEST_F(OrderCliTest, RecalcPricesIncludedPositionsAtTheCatalogPricesAndWritesBack)
{
    const QString catalogDir = temp(QStringLiteral("catalog"));
    writeCatalog(catalogDir);
    const QString file = temp(QStringLiteral("order.zfo370"));
    QFile::copy(fixture(QStringLiteral("current.zfo370")), file);

    const CliRun run = cli({QStringLiteral("order"), QStringLiteral("recalc"), file, QStringLiteral("--catalog"), catalogDir});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    TzxfOrder before;
    TzxfOrder after;
    FixedVersionPolicy policy(true);
    ASSERT_TRUE(before.ReadFile(fixture(QStringLiteral("current.zfo370")), policy).ok());
    ASSERT_TRUE(after.ReadFile(file, policy).ok());
    for (int i = 0; i < after.Count(); ++i) {
        const TzxfConstruction &p = *after.Positions(i);
        if (!p.Included) {
            EXPECT_EQ(PositionDifference(p, *before.Positions(i)), QString());
            continue;
        }
        // the order's own rates: EUR at 92.4567 is the order currency, so ART-0 keeps its 10
        const TzxfMatListItem &line = p.Sash1->Materials.at(0);
        EXPECT_EQ(line.Code, QStringLiteral("ART-0"));
        EXPECT_EQ(line.Price, Money::fromString(QStringLiteral("10")));
        EXPECT_EQ(p.Cost, p.Sash1->MaterialCost() + p.Sash2->MaterialCost());
    }
    EXPECT_NE(after.TotalSum(), before.TotalSum());
}

// The command recalculates the positions on several threads; the file it writes is the one
// recalculating them one by one in list order gives, and a position that cannot be priced
// leaves the file as it was.
TEST_F(OrderCliTest, RecalcWritesWhatRecalculatingPositionByPositionGives)
{
    const QString catalogDir = temp(QStringLiteral("catalog"));
    writeCatalog(catalogDir);
    std::shared_ptr<const CatalogSnapshot> catalog;
    {
        const QSqlDatabase db = NamedDatabase::open(NamedDatabaseId::Catalog, catalogDir, NamedDatabase::Missing::Fail,
                                                    QStringLiteral("orders-cli-snapshot"));
        catalog = CatalogSnapshot::load(db);
    }
    NamedDatabase::close(QStringLiteral("orders-cli-snapshot"));

    struct Case
    {
        const char *name;
        int unpriced; // index of a position given an article the catalog lacks, -1 for none
    };
    for (const Case &c : {Case{"all priced", -1}, Case{"position 014 unpriced", 13}}) {
        SCOPED_TRACE(c.name);
        TzxfOrder order;
        FillOrder(order, 40);
        if (c.unpriced >= 0)
            order.Positions(c.unpriced)->Sash1->Composition->Items[1].Article = QStringLiteral("ART-9");
        const QString file = temp(QStringLiteral("order.zfo370"));
        order.WriteFile(file);
        const QByteArray written = readFile(file);

        CurrencyRates rates;
        for (const TzxfCurrencyItem &rate : order.Currencies)
            rates.append(rate.ID, double(rate.Rate));
        const PriceContext prices(order.CurrencyID, rates);
        FittingContext context;
        context.Catalog = catalog.get();
        context.Prices = &prices;
        QString failure;
        for (int i = 0; i < order.Count() && failure.isEmpty(); ++i) {
            TzxfConstruction &position = *order.Positions(i);
            try {
                if (position.Included)
                    position.Recalc(context);
            } catch (const Error &e) {
                failure = QStringLiteral("Позиция %1: %2\n(файл не изменен)").arg(position.PosNo, e.message());
            }
        }
        const QString expected = temp(QStringLiteral("expected.zfo370"));
        order.WriteFile(expected);

        const CliRun run = cli({QStringLiteral("order"), QStringLiteral("recalc"), file, QStringLiteral("--catalog"), catalogDir});
        if (failure.isEmpty()) {
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.contains("Пересчитано позиций: 27"));
            EXPECT_EQ(readFile(file), readFile(expected));
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(failure)) << run.err.toStdString();
            EXPECT_EQ(readFile(file), written);
        }
    }
}

// Each command exits with 1 when any file or row was left unprocessed, also where the
// failure is only a question whether to go on or a warning.
TEST_F(OrderCliTest, RegistryCommandsExitWithOneWhenAFileWasNotProcessed)
{
    const QString data = temp(QStringLiteral("data"));
    const CliRun added = cli({QStringLiteral("config"), QStringLiteral("add"), QStringLiteral("Cli"), QStringLiteral("--catalog"),
                              temp(QStringLiteral("catalog")), QStringLiteral("--data"), data, QStringLiteral("--reports"),
                              temp(QStringLiteral("reports")), QStringLiteral("--temp"), temp(QStringLiteral("tmp")),
                              QStringLiteral("--replace")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const QString number(30, QLatin1Char('N'));
    const auto writeOrder = [&](const QString &name, const QString &orderNo) {
        QDir().mkpath(data + QStringLiteral("/Orders"));
        TzxfOrder order;
        order.OrderNo = orderNo;
        order.WriteFile(data + QStringLiteral("/Orders/") + name);
        return data + QStringLiteral("/Orders/") + name;
    };
    const auto registry = [](QStringList args) {
        return cli(QStringList{QStringLiteral("registry")} + args + QStringList{QStringLiteral("--config"), QStringLiteral("Cli")});
    };

    const CliRun twoNumbers = registry({QStringLiteral("register"), writeOrder(QStringLiteral("a.zfo370"), number),
                                        writeOrder(QStringLiteral("b.zfo370"), number + QLatin1Char('1'))});
    EXPECT_EQ(twoNumbers.exitCode, 1);
    EXPECT_TRUE(twoNumbers.err.contains(QStringLiteral("длиннее 30 символов"))) << twoNumbers.err.toStdString();
    EXPECT_TRUE(twoNumbers.out.contains("Зарегистрировано заказов: 1"));

    const QString gone = writeOrder(QStringLiteral("c.zfo370"), QStringLiteral("C"));
    EXPECT_EQ(registry({QStringLiteral("register"), gone}).exitCode, 0);
    QFile::remove(gone);
    const CliRun deleted = registry({QStringLiteral("delete"), QStringLiteral("C"), QStringLiteral("--recycle"), QStringLiteral("yes")});
    EXPECT_EQ(deleted.exitCode, 1);
    EXPECT_TRUE(deleted.err.contains(QStringLiteral("Заказ не был помещен в мусорку"))) << deleted.err.toStdString();
    EXPECT_EQ(registry({QStringLiteral("list")}).exitCode, 0);
}

TEST(OrderFixtures, DISABLED_WriteFixtures)
{
    QDir().mkpath(fixture(QString()));
    TzxfOrder order;
    FillOrder(order, 2);
    order.LegacyText1 = QStringLiteral("старое поле 1");
    order.LegacyText2 = QStringLiteral("старое поле 2");
    const auto write = [](const QString &name, const QByteArray &data) {
        QFile f(fixture(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    for (const char *version : {"10.12.2008", "01.01.2015", "01.05.2019", "01.09.2019", "01.01.2020"})
        write(QStringLiteral("v%1.zfo370").arg(QString::fromLatin1(version)),
              WriteLegacyOrder(order, QString::fromLatin1(version)));
    order.LegacyText1.clear();
    order.LegacyText2.clear();
    write(QStringLiteral("current.zfo370"), order.SaveToBytes());
    TzxfOrderSelection selection;
    FillSelection(selection, 3);
    write(QStringLiteral("current.zfs370"), selection.SaveToBytes());
    write(QStringLiteral("empty.zfo370"), TzxfOrder().SaveToBytes());
}

} // namespace
