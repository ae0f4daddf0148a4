// zorvex-cli export on the demo installation: the same bytes as the dialogs write, the proposed
// file name and the stored number, and the refusals (a field of another format's dialog, a file
// that exists).

#include "ExportFixture.h"

#include "DemoInstallation.h"
#include "DemoOrder.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;
using namespace zxf::test;

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the binary at ZXF_CLI_PATH and blocks for up to 120000 ms (two minutes). It returns the
// exit code with both streams decoded as UTF-8. The tests read the written file's path from
// standard output.
CliRun cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZXF_CLI_PATH), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Members are initialised in declaration order, so the demo installation exists before orderFile
// asks for its data folder, and the demo order is saved there anew for each test. The temporary
// directory collects explicit outputs, and each test gets its own fixture instance.
class ExportCliTest : public ::testing::Test
{
protected:
    DemoInstallation demo;
    QTemporaryDir out;
    QString orderFile = SaveDemoOrder(ExportCatalog::catalog(), demo.dataDir());

    // The fields of SampleRequest as options.
    QStringList sampleFields(const char *kind) const
    {
        // Only the field values of the sample request are used, so its file name is left empty.
        // The xml kind gets --order-list and --comment, and every other kind gets --name. This
        // split matches the refusal test, where tbm rejects --comment and xml rejects --name.
        const ExportRequest r = SampleRequest({});
        QStringList args{QStringLiteral("--firm-id"), r.FirmID, QStringLiteral("--firm-name"), r.FirmName,
                         QStringLiteral("--number"), QString::number(r.OrderNo), QStringLiteral("--date"),
                         r.OrderDate.toDateString()};
        if (qstrcmp(kind, "xml") == 0)
            return args + QStringList{QStringLiteral("--order-list"), r.OrderName, QStringLiteral("--comment"), r.Comment};
        return args + QStringList{QStringLiteral("--name"), r.OrderName};
    }
};

TEST_F(ExportCliTest, WritesTheSameFileAsTheDialogs)
{
    // Each kind writes into the temporary folder under its golden file's name, with the sample
    // fields and the Demo configuration. It must reproduce the golden file byte for byte.
    for (const auto &[kind, golden] : {std::pair{"tbm", "tbm-demo-order.txt"}, std::pair{"xml", "xml-demo-order.xml"},
                                       std::pair{"vorne", "vorne-demo-order.txt"}}) {
        const QString file = out.filePath(QString::fromLatin1(golden));
        const CliRun run = cli(QStringList{QStringLiteral("export"), QString::fromLatin1(kind), orderFile,
                                           QStringLiteral("-o"), file, QStringLiteral("--config"), QStringLiteral("Demo")}
                               + sampleFields(kind));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // On success the CLI prints only the written path, in the platform's native separators.
        EXPECT_EQ(run.out.trimmed(), QDir::toNativeSeparators(file));
        EXPECT_EQ(ReadBytes(file), ReadBytes(QStringLiteral(ZXF_TEST_FIXTURES_DIR "/exports/") + QString::fromLatin1(golden)))
            << kind;
    }
}

// Without -o, the file is proposed in the data folder's Export subfolder. The two runs are
// separate processes, yet the second gets the next number, so the number persists between runs.
// OrderList comes from the order itself, and Comment stays empty when no option sets it.
TEST_F(ExportCliTest, ProposedFileInTheExportFolderWithTheNextNumber)
{
    const QString exportDir = QDir(demo.dataDir()).filePath(QStringLiteral("Export"));
    for (const char *expected : {"Z120001.xml", "Z120002.xml"}) {
        const CliRun run = cli({QStringLiteral("export"), QStringLiteral("xml"), orderFile, QStringLiteral("--firm-id"),
                                QStringLiteral("12")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString file = QDir(exportDir).filePath(QString::fromLatin1(expected));
        EXPECT_EQ(run.out.trimmed(), QDir::toNativeSeparators(file));
        EXPECT_TRUE(ReadBytes(file).contains(" OrderList=\"Демо-1\" Comment=\"\""));
    }
}

TEST_F(ExportCliTest, RefusesFieldsOfAnotherDialogAndExistingFiles)
{
    // A field that belongs to another format's dialog ends the run with exit code 1, and the
    // message names the offending option.
    const CliRun comment = cli({QStringLiteral("export"), QStringLiteral("tbm"), orderFile, QStringLiteral("--comment"),
                                QStringLiteral("x")});
    EXPECT_EQ(comment.exitCode, 1);
    EXPECT_TRUE(comment.err.contains(QStringLiteral("--comment: the tbm export has no such field"))) << comment.err.toStdString();
    const CliRun name = cli({QStringLiteral("export"), QStringLiteral("xml"), orderFile, QStringLiteral("--name"),
                             QStringLiteral("x")});
    EXPECT_EQ(name.exitCode, 1);
    EXPECT_TRUE(name.err.contains(QStringLiteral("--name: the xml export has no such field")));

    // A file already at the -o target must be left untouched. The refusal again gives exit code 1,
    // and "kept" remains its content.
    const QString existing = out.filePath(QStringLiteral("Z.txt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    const CliRun replace = cli({QStringLiteral("export"), QStringLiteral("vorne"), orderFile, QStringLiteral("-o"), existing});
    EXPECT_EQ(replace.exitCode, 1);
    EXPECT_TRUE(replace.err.contains(QStringLiteral("уже существует!"))) << replace.err.toStdString();
    EXPECT_EQ(ReadBytes(existing), QByteArray("kept"));
    // nothing was stored: the next export still proposes number 1
    const CliRun next = cli({QStringLiteral("export"), QStringLiteral("vorne"), orderFile});
    EXPECT_TRUE(next.out.trimmed().endsWith(QStringLiteral("Z00000001.txt"))) << next.out.toStdString();
}

// The item's order file carries the "%\\" prefix, and the order is moved into the data folder's
// Orders subfolder before the run. The export can therefore succeed only by finding the order
// there. The resulting XML takes OrderList from the selection's number and lists the order's
// articles.
TEST_F(ExportCliTest, SelectionReadsItsOrderFilesFromTheOrdersFolder)
{
    TzxfOrderSelection selection;
    selection.SelectionNo = QStringLiteral("В-7");
    selection.CurrencyID = 1; // roubles, at the catalog's rates
    TzxfOrderSelectionItem *item = selection.AddItem();
    item->OrderNo = QStringLiteral("Демо-1");
    item->PosNo = QStringLiteral("002");
    item->OrderFile = QStringLiteral("%\\Демо-1.zfo370");
    const QString selectionFile = out.filePath(QStringLiteral("В-7.zfs370"));
    QDir().mkpath(QDir(demo.dataDir()).filePath(QStringLiteral("Orders")));
    QFile::rename(orderFile, QDir(demo.dataDir()).filePath(QStringLiteral("Orders/Демо-1.zfo370")));
    selection.WriteFile(selectionFile);
    const QString file = out.filePath(QStringLiteral("sel.xml"));
    const CliRun run = cli({QStringLiteral("export"), QStringLiteral("xml"), selectionFile, QStringLiteral("-o"), file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString xml = QString::fromUtf8(ReadBytes(file));
    EXPECT_TRUE(xml.contains(QStringLiteral(" OrderList=\"В-7\" "))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<ItemList><Item Article=\"610042\""))) << xml.toStdString();
}

} // namespace
