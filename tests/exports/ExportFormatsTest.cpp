// The three distributor formats written byte for byte: the demo order, a selection over two
// order files and an order of edge-case lines, each compared with its golden file in
// tests/fixtures/exports. After an intended change of a format, run once with
// ZXF_UPDATE_EXPORT_GOLDEN=1 to rewrite the golden files, and read every difference before
// committing it: the distributors' readers take these files byte for byte.

#include "ExportFixture.h"

#include "DemoOrder.h"
#include "core/Cp1251.h"
#include "core/TextUtils.h"
#include "exports/ExportFormat.h"
#include "exports/ExportSubject.h"
#include "orders/AtomicFile.h"
#include "../orders/FailingDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;
using namespace zxf::test;

namespace {

// The fixtures directory is a string literal joined at compile time with "/exports/", so name must
// be a bare file name, as the test passes it.
QString golden(const QString &name)
{
    return QStringLiteral(ZXF_TEST_FIXTURES_DIR "/exports/") + name;
}

// qEnvironmentVariableIntValue gives 0 for an unset or non-numeric variable, so only an explicit
// nonzero number such as 1 turns on rewriting.
bool updatingGolden()
{
    return qEnvironmentVariableIntValue("ZXF_UPDATE_EXPORT_GOLDEN") != 0;
}

enum class Subject { DemoOrder, Selection, EdgeOrder };

// name becomes the gtest case name, kind picks the format, subject the material source, and file
// the base name shared by the output and its golden file; the format adds the extension.
struct GoldenCase
{
    const char *name;
    ExportKind kind;
    Subject subject;
    const char *file;
};

// The demo order and the edge order saved as order files, and a selection over them: three
// positions of the demo order (the arch unchecked) and the edge order's position.
class SelectionFiles
{
public:
    // Both orders are written into the same temporary folder that SetOrdersDir receives below, the
    // edge order under the name "Кромка-2.zfo370".
    SelectionFiles()
    {
        const QString demoFile = SaveDemoOrder(ExportCatalog::catalog(), m_orders.path());
        const auto edge = OrderOfLines(QStringLiteral("Кромка-2"), EdgeLines());
        const QString edgeFile = QDir(m_orders.path()).filePath(QStringLiteral("Кромка-2.zfo370"));
        edge->WriteFile(edgeFile);
        selection.SelectionNo = QStringLiteral("В-7");
        selection.SetOrdersDir(m_orders.path());
        // Items are added in this order (demo 001, demo 003 unchecked, edge 001, demo 005), and
        // the selection golden files depend on both this order and the Checked flags.
        for (const auto &[file, orderNo, posNo, checked] :
             {std::tuple{demoFile, "Демо-1", "001", true}, std::tuple{demoFile, "Демо-1", "003", false},
              std::tuple{edgeFile, "Кромка-2", "001", true}, std::tuple{demoFile, "Демо-1", "005", true}}) {
            TzxfOrderSelectionItem *item = selection.AddItem();
            item->OrderNo = QString::fromUtf8(orderNo);
            item->PosNo = QString::fromLatin1(posNo);
            item->Checked = checked;
            // The order file is encoded against the same folder given to SetOrdersDir.
            item->OrderFile = EncodeDirPath(m_orders.path(), file);
        }
    }

    // Refers to files inside m_orders, so it is only usable while this object lives.
    TzxfOrderSelection selection;

private:
    // Declared after selection, so it is destroyed first; the order files go with the object.
    QTemporaryDir m_orders;
};

class ExportFormatsTest : public ::testing::TestWithParam<GoldenCase>
{
protected:
    QTemporaryDir dir;

    QString outFile(const ExportFormat &format) const
    {
        // For the case file "xml-demo-order" and an extension "xml" this gives
        // "<dir>/xml-demo-order.xml"; that file name is reused for the golden file.
        return dir.filePath(QStringLiteral("%1.%2").arg(QString::fromLatin1(GetParam().file), format.fileExtension()));
    }
};

TEST_P(ExportFormatsTest, WritesTheGoldenFile)
{
    const GoldenCase &c = GetParam();
    const auto format = ExportFormat::create(c.kind);
    const std::unique_ptr<TzxfOrder> demo = BuildDemoOrder(ExportCatalog::catalog());
    const std::unique_ptr<TzxfOrder> edge = OrderOfLines(QStringLiteral("Кромка-2"), EdgeLines());
    // All three subjects are built on every run so the conditional below can bind any of them; the
    // order files are written even when the case does not use them.
    SelectionFiles files;
    const ExportSubject subject = c.subject == Subject::Selection ? ExportSubject(files.selection)
                                  : c.subject == Subject::DemoOrder ? ExportSubject(*demo)
                                                                    : ExportSubject(*edge);
    const QString file = outFile(*format);
    const TzxfMatList materials = subject.materials(ExportCatalog::catalog(), ExportCatalog::prices());
    // An ASSERT ends the case at once, with the format's errorString as the message.
    ASSERT_TRUE(format->write(SampleRequest(file), materials, ExportCatalog::catalog(), file))
        << format->errorString().toStdString();

    // Taking the golden name from the output's file name keeps the two names identical for every
    // case.
    const QString goldenFile = golden(QFileInfo(file).fileName());
    // QFile::copy does not overwrite, hence the remove first; the case is then reported as skipped
    // rather than passed, so a rewrite run never shows a green comparison.
    if (updatingGolden()) {
        QFile::remove(goldenFile);
        ASSERT_TRUE(QFile::copy(file, goldenFile));
        GTEST_SKIP() << "golden file rewritten: " << goldenFile.toStdString();
    }
    const QByteArray expected = ReadBytes(goldenFile);
    // A missing or empty golden file fails here instead of being compared as empty bytes.
    ASSERT_FALSE(expected.isEmpty()) << goldenFile.toStdString();
    EXPECT_EQ(ReadBytes(file), expected) << "differs from " << goldenFile.toStdString();
}

// Nine cases, each of the three formats over each of the three subjects; the lambda makes the case
// name, e.g. Formats/ExportFormatsTest.TbmDemoOrder.
INSTANTIATE_TEST_SUITE_P(
    Formats, ExportFormatsTest,
    ::testing::Values(GoldenCase{"TbmDemoOrder", ExportKind::Tbm, Subject::DemoOrder, "tbm-demo-order"},
                      GoldenCase{"XmlDemoOrder", ExportKind::Xml, Subject::DemoOrder, "xml-demo-order"},
                      GoldenCase{"VorneDemoOrder", ExportKind::Vorne, Subject::DemoOrder, "vorne-demo-order"},
                      GoldenCase{"TbmSelection", ExportKind::Tbm, Subject::Selection, "tbm-selection"},
                      GoldenCase{"XmlSelection", ExportKind::Xml, Subject::Selection, "xml-selection"},
                      GoldenCase{"VorneSelection", ExportKind::Vorne, Subject::Selection, "vorne-selection"},
                      GoldenCase{"TbmEdgeLines", ExportKind::Tbm, Subject::EdgeOrder, "tbm-edge-lines"},
                      GoldenCase{"XmlEdgeLines", ExportKind::Xml, Subject::EdgeOrder, "xml-edge-lines"},
                      GoldenCase{"VorneEdgeLines", ExportKind::Vorne, Subject::EdgeOrder, "vorne-edge-lines"}),
    [](const ::testing::TestParamInfo<GoldenCase> &info) { return std::string(info.param.name); });

// The layout the distributors' readers count on, checked apart from the golden files so that
// a golden file rewritten by mistake cannot hide a shifted column.
TEST(FixedWidthLayout, LinesHaveTheFormatsWidths)
{
    // For each fixed-width format, the width of the head and foot lines and the narrower width of
    // the material records: 80 and 77 for TBM, 148 and 145 for Vorne.
    for (const auto &[kind, width, recordWidth] : {std::tuple{ExportKind::Tbm, 80, 77}, std::tuple{ExportKind::Vorne, 148, 145}}) {
        const auto format = ExportFormat::create(kind);
        const auto order = OrderOfLines(QStringLiteral("1"), EdgeLines());
        // compose returns CP1251 bytes; decoding first makes each Cyrillic letter count as one
        // character, then the text is split at each CR LF.
        const QStringList lines = FromCp1251(format->compose(SampleRequest(QStringLiteral("Z.txt")),
                                                             ExportSubject(*order).materials(ExportCatalog::catalog(),
                                                                                             ExportCatalog::prices()),
                                                             ExportCatalog::catalog(), QStringLiteral("Z.txt")))
                                      .split(QStringLiteral("\r\n"));
        // 8 + 5 + 3 + 1 = 17 parts: eight head lines, the five records of the edge lines, three
        // foot lines, and the empty part after the final CR LF.
        ASSERT_EQ(lines.size(), 8 + 5 + 3 + 1) << "head, five records, foot and the end after the last CR LF";
        EXPECT_TRUE(lines.last().isEmpty());
        // Indices 5 to 7 are the last three head lines and 13 to 15 the three foot lines; the
        // first five head lines are not measured.
        for (int i : {5, 6, 7, 13, 14, 15})
            EXPECT_EQ(lines.at(i).size(), width) << "line " << i + 1;
        for (int i = 8; i < 13; ++i)
            EXPECT_EQ(lines.at(i).size(), recordWidth) << "line " << i + 1;
        // Index 15 is the last foot line, the one naming who drew up the request.
        EXPECT_TRUE(lines.at(15).trimmed().startsWith(QStringLiteral("Заявку составил")));
    }
}

// A value that would lose its leading characters in its column is refused, naming the line,
// and no file is written.
struct TooWideCase
{
    const char *name;
    ExportKind kind;
    TzxfMatListItem line;
    // Text that must appear in the error, e.g. the word for quantity followed by the refused value
    // in quotes.
    const char *refused;
};

class TooWideTest : public ::testing::TestWithParam<TooWideCase>
{
};

TEST_P(TooWideTest, RefusesTheLineAndWritesNothing)
{
    const TooWideCase &c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Z00001.txt"));
    const auto order = OrderOfLines(QStringLiteral("1"), {MaterialLine(QStringLiteral("AX-GT-0600-15"), 1), c.line});
    const auto format = ExportFormat::create(c.kind);
    EXPECT_FALSE(format->write(SampleRequest(file),
                               ExportSubject(*order).materials(ExportCatalog::catalog(), ExportCatalog::prices()),
                               ExportCatalog::catalog(), file));
    const QString error = format->errorString();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ошибка записи данных в файл экспорта "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Строка 10 (%1)").arg(c.line.Code))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.refused))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    // Hidden files are listed too, so a temporary file left behind by the failed write would also
    // fail the test.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A cost of 1e13 formats as "10000000000000,0000", too wide for the Vorne sum column.
TzxfMatListItem expensiveLine()
{
    TzxfMatListItem line = MaterialLine(QStringLiteral("ZX-P3"), 1, 1);
    line.Cost = Money::fromDouble(1e13);
    return line;
}

// One case per refused column; the quantity 12345678 is refused by both TBM and Vorne.
INSTANTIATE_TEST_SUITE_P(
    Columns, TooWideTest,
    ::testing::Values(TooWideCase{"TbmQuantityOfEightDigits", ExportKind::Tbm,
                                  MaterialLine(QStringLiteral("ZX-BLANK"), 12345678), "количество \"12345678\""},
                      TooWideCase{"VorneQuantityOfEightDigits", ExportKind::Vorne,
                                  MaterialLine(QStringLiteral("ZX-BLANK"), 12345678), "количество \"12345678\""},
                      TooWideCase{"TbmUnitOfTenCharacters", ExportKind::Tbm, MaterialLine(QStringLiteral("ZX-UNIT"), 1),
                                  "единица измерения \"упаковка10\""},
                      TooWideCase{"VorneCostOfEighteenCharacters", ExportKind::Vorne, expensiveLine(),
                                  "сумма \"10000000000000,0000\""}),
    [](const ::testing::TestParamInfo<TooWideCase> &info) { return std::string(info.param.name); });

// A write that fails half-way (a full disk) keeps the file that was there and leaves nothing else.
TEST(ExportWrite, FailedWriteKeepsThePreviousFileAndLeavesNoOther)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Z00001.xml"));
    {
        // The previous file is written and closed when this scope ends, before the export opens
        // it.
        QFile previous(file);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous request");
    }
    // Every device AtomicFile opens is wrapped in a FailingDevice built with 100, which makes the
    // XML write fail part-way with "No space left on device".
    AtomicFile::setDeviceWrapper([](QIODevice &target) { return std::make_unique<FailingDevice>(target, 100); });
    const auto order = OrderOfLines(QStringLiteral("1"), EdgeLines());
    const auto format = ExportFormat::create(ExportKind::Xml);
    const bool written = format->write(SampleRequest(file),
                                       ExportSubject(*order).materials(ExportCatalog::catalog(), ExportCatalog::prices()),
                                       ExportCatalog::catalog(), file);
    // Removed right after the write, before any expectation, so later tests run without the
    // wrapper.
    AtomicFile::setDeviceWrapper({});
    EXPECT_FALSE(written);
    EXPECT_TRUE(format->errorString().contains(QStringLiteral("No space left on device")));
    EXPECT_EQ(ReadBytes(file), QByteArray("previous request"));
    // Only the original name remains, so the half-written data did not stay under any other name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Z00001.xml")});
}

TEST(ExportWrite, ArticleMissingFromTheCatalogFailsWithTheLookupsMessage)
{
    QTemporaryDir dir;
    // The subfolders do not exist; the failed export must not leave the file there.
    const QString file = dir.filePath(QStringLiteral("sub/folder/Z00001.txt"));
    const auto order = OrderOfLines(QStringLiteral("1"), {MaterialLine(QStringLiteral("НЕТ-ТАКОГО"), 1)});
    for (const ExportKind kind : {ExportKind::Tbm, ExportKind::Xml, ExportKind::Vorne}) {
        const auto format = ExportFormat::create(kind);
        EXPECT_FALSE(format->write(SampleRequest(file),
                                   ExportSubject(*order).materials(ExportCatalog::catalog(), ExportCatalog::prices()),
                                   ExportCatalog::catalog(), file));
        EXPECT_TRUE(format->errorString().contains(QStringLiteral("В каталоге отсутствуют данные для [НЕТ-ТАКОГО]!")))
            << format->errorString().toStdString();
        // The error names the target path in native separators.
        EXPECT_TRUE(format->errorString().contains(QDir::toNativeSeparators(file)));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

} // namespace
