/*
 * Tests the print dialog that lists report templates for an order or for an order selection. The
 * main fixture replaces the rows of the report database with its own templates, writes small
 * template files into the report folder and installs a template loader. That loader returns a
 * RecordedRun, so each preview or print appends a line to a RunLog instead of producing output;
 * broken.xml fails when printed and bad.xml fails when loaded. inReportListOf first registers a
 * callback for when the modal dialog becomes active, then calls Execute, which blocks until that
 * callback rejects the dialog. A second fixture prints the demo installation's own templates to a
 * PDF and counts its pages, and a last test opens the list from the order window's print action.
 */
#include "GuiTestSupport.h"
#include "OrderFormFixture.h"

#include "DemoOrder.h"
#include "catalog/CatalogSnapshot.h"
#include "catalog/NamedDatabase.h"
#include "config/InstallConfig.h"
#include "core/Error.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "reports/ReportDataProvider.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/GridColumns.h"
#include "ui/common/ProgramPrinter.h"
#include "ui/reports/ReportListDlg.h"
#include "ui/reports/ReportListModel.h"
#include "ui/reports/ReportPreviewDialog.h"
#include "ui/reports/ReportRun.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

// What a template run did: "preview order.xml" or "print order.xml x2", with the order or
// selection number the data module answered while it ran.
struct RunLog
{
    QStringList runs;
};

// Records what the dialog asked for instead of rendering, naming the template file and the
// document the data provider answers for.
class RecordedRun : public ReportTemplateRun
{
public:
    RecordedRun(const QString &file, ReportDataProvider &data, RunLog &log)
        : m_file(file)
        , m_data(data)
        , m_log(log)
    {}

    void preview(QWidget *) override { m_log.runs << QStringLiteral("preview ") + describe(); }
    // broken.xml throws before logging, so a failing print leaves no line in the log; otherwise
    // the line looks like "print order.xml Демо-1 x2".
    void print(QPrinter &, int copies) override
    {
        if (m_file.endsWith(QLatin1String("broken.xml")))
            throw Error(QStringLiteral("Принтер не отвечает"));
        m_log.runs << QStringLiteral("print %1 x%2").arg(describe()).arg(copies);
    }

private:
    // The order number is asked for first. When it comes back invalid, as in a selection run, the
    // selection number is used instead, so the log shows which document the template ran on.
    QString describe() const
    {
        QVariant number;
        m_data.GetValue(QStringLiteral("_ORDER_NO"), number);
        if (!number.isValid())
            m_data.GetValue(QStringLiteral("_SEL_NO"), number);
        return QFileInfo(m_file).fileName() + QLatin1Char(' ') + number.toString();
    }

    QString m_file;
    ReportDataProvider &m_data;
    RunLog &m_log;
};

QTableView *grid(QDialog *dialog) { return FindControl<QTableView>(dialog, "Grid"); }

// Reads the Name column of every model row in model order, so the result follows what the grid's
// model lists.
QStringList names(QDialog *dialog)
{
    QStringList shown;
    const QAbstractItemModel *model = grid(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, ReportListModel::NameColumn).data().toString();
    return shown;
}

// Clicking the centre of the row's Name cell in the viewport makes that row current.
void clickRow(QDialog *dialog, int row)
{
    QTableView *view = grid(dialog);
    const QRect cell = view->visualRect(view->model()->index(row, ReportListModel::NameColumn));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void click(QDialog *dialog, const char *button)
{
    QTest::mouseClick(FindControl<QPushButton>(dialog, button), Qt::LeftButton);
}

// Opens the report list of a document, lets `use` work in it once it is the active window (keys
// reach its grid), and closes it.
void inReportListOf(const std::function<void(TReportListDlg &)> &execute, const std::function<void(QDialog *)> &use)
{
    // The callback must be registered before Execute, because Execute does not return until the
    // dialog is rejected. The dialog is a local, so every call gets a fresh list.
    WhenModalIsActive([&](QDialog *dialog) {
        use(dialog);
        dialog->reject();
    });
    TReportListDlg dialog;
    execute(dialog);
}

// A template file of the report folder as the messages name it.
QString templatePath(const char *file)
{
    // Native separators, because the messages checked here show paths that way.
    return QDir::toNativeSeparators(QDir(ReportDir()).filePath(QString::fromLatin1(file)));
}

// Fields follow the Report columns bound in addTemplates. isDefault is the tick shown in
// DefaultColumn. In these tests use 0 keeps a row out of the list unless all are shown, group 11
// rows list for an order and group 12 rows for a selection.
struct Template
{
    const char *name;
    const char *file;
    int isDefault;
    int copies;
    int group;
    int use;
};

// The demo installation, open, and the demo order.
class DemoOrderTest : public ::testing::Test
{
protected:
    // The order is built from the current catalog snapshot, so it has to come after
    // LoadDesktopCatalog. Boxes raised while opening are dropped.
    void SetUp() override
    {
        demo.open();
        LoadDesktopCatalog();
        TakeBoxTexts();
        order = BuildDemoOrder(*CatalogSnapshot::current());
    }

    DemoInstallation demo;
    std::unique_ptr<TzxfOrder> order;
};

class ReportListDlgTest : public DemoOrderTest
{
protected:
    // Rows exist for old.xml and missing.xml but no files are written for them. bad.xml gets a
    // file but no row until a test adds one.
    void SetUp() override
    {
        DemoOrderTest::SetUp();
        selection.SelectionNo = QStringLiteral("В-1");
        // The list holds these templates only, not the demo installation's own.
        QSqlQuery(QSqlDatabase::database(NamedDatabase::name(NamedDatabaseId::Report)))
            .exec(QStringLiteral("DELETE FROM \"Report\""));
        addTemplates({
            {"Заказ покупателю", "%order.xml", 1, 2, 11, 1},
            {"Спецификация", "%fittings.xml", 0, 1, 11, 1},
            {"Старый бланк", "%old.xml", 1, 1, 11, 0},
            {"Нет файла", "%missing.xml", 1, 1, 11, 1},
            {"Сломанный", "%broken.xml", 1, 1, 11, 1},
            {"Монтаж", "%mount.xml", 1, 0, 11, 1},
            {"Материалы выборки", "%selection.xml", 1, 1, 12, 1},
        });
        for (const char *file : {"order.xml", "fittings.xml", "broken.xml", "mount.xml", "selection.xml", "bad.xml"})
            writeTemplate(QString::fromLatin1(file));
        SetReportTemplateLoader([this](const QString &file, ReportDataProvider &data) {
            if (file.endsWith(QLatin1String("bad.xml")))
                throw Error(QStringLiteral("bad.xml, строка 3, объект Memo1: неизвестная переменная [_X]"));
            return std::make_unique<RecordedRun>(file, data, log);
        });
    }
    // The loader captures this fixture and must not outlive it.
    void TearDown() override { SetReportTemplateLoader({}); }

    // The statement is prepared again for each template and the values are bound in column order.
    // A failing ASSERT leaves only this helper, not the test.
    static void addTemplates(const QList<Template> &templates)
    {
        QSqlQuery q(QSqlDatabase::database(NamedDatabase::name(NamedDatabaseId::Report)));
        for (const Template &t : templates) {
            q.prepare(QStringLiteral("INSERT INTO \"Report\" (\"Name\", \"FileName\", \"Default\", \"Copies\", "
                                     "\"Group\", \"Use\") VALUES (?, ?, ?, ?, ?, ?)"));
            for (const QVariant &v : QVariantList{QString::fromUtf8(t.name), QString::fromUtf8(t.file), t.isDefault,
                                                  t.copies, t.group, t.use})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec());
        }
    }
    // The installed loader never reads the file, so "<report/>" only has to exist.
    static void writeTemplate(const QString &name)
    {
        QFile file(QDir(ReportDir()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<report/>");
    }

    // Opens the report list of the order (or of the selection), lets `use` work in it, and
    // closes it.
    void inReportList(const std::function<void(QDialog *)> &use, bool forSelection = false)
    {
        inReportListOf(
            [&](TReportListDlg &dialog) {
                if (forSelection)
                    dialog.Execute(selection);
                else
                    dialog.Execute(*order);
            },
            use);
    }

    // Only the selection number is set; describe() reports it as "В-1".
    TzxfOrderSelection selection;
    RunLog log;
};

TEST_F(ReportListDlgTest, ListsTheTemplatesOfTheDocumentKindAndAllOnRequest)
{
    // In the order list only group 11 rows with use set appear, in insertion order. Ticking "show
    // all" adds "Старый бланк" after "Спецификация", for six rows. The model tester reports model
    // inconsistencies as warnings.
    inReportList([&](QDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Печать"));
        QAbstractItemModelTester tester(grid(dialog)->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        EXPECT_EQ(names(dialog),
                  (QStringList{QStringLiteral("Заказ покупателю"), QStringLiteral("Спецификация"),
                               QStringLiteral("Нет файла"), QStringLiteral("Сломанный"), QStringLiteral("Монтаж")}));
        auto *header = qobject_cast<TitledHeaderView *>(grid(dialog)->horizontalHeader());
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->title(ReportListModel::DefaultColumn), QStringLiteral("Печать"));
        EXPECT_EQ(header->title(ReportListModel::CopiesColumn), QStringLiteral("Копий"));
        EXPECT_EQ(header->title(ReportListModel::NameColumn), QStringLiteral("Документ"));
        EXPECT_EQ(grid(dialog)->model()->index(0, ReportListModel::DefaultColumn).data(Qt::CheckStateRole),
                  QVariant(Qt::Checked));
        EXPECT_FALSE(FindControl<QPushButton>(dialog, "SetupBut")->isEnabled());
        EXPECT_TRUE(FindControl<QPushButton>(dialog, "PreviewBut")->isDefault());
        EXPECT_TRUE(WaitFor([&] { return FocusedName() == QStringLiteral("Grid"); }));

        QCheckBox *showAll = FindControl<QCheckBox>(dialog, "ShowAllCheck");
        QTest::mouseClick(showAll, Qt::LeftButton, {}, QPoint(8, showAll->height() / 2));
        EXPECT_EQ(names(dialog).mid(1, 2),
                  (QStringList{QStringLiteral("Спецификация"), QStringLiteral("Старый бланк")}));
        EXPECT_EQ(names(dialog).size(), 6);
    });
    inReportList([&](QDialog *dialog) { EXPECT_EQ(names(dialog), QStringList{QStringLiteral("Материалы выборки")}); },
                 true);
}

TEST_F(ReportListDlgTest, PreviewAndPrintRunTheCurrentTemplateOnTheDocument)
{
    inReportList([&](QDialog *dialog) {
        // The log follows from the rows: row 0 previews order.xml and row 1 previews fittings.xml.
        // Row 0 then prints order.xml with its 2 copies, the double click on row 1 previews again,
        // and row 4 prints mount.xml, whose 0 copies print as one.
        click(dialog, "PreviewBut"); // the first row is current at the start
        clickRow(dialog, 1);
        click(dialog, "PreviewBut");
        clickRow(dialog, 0);
        click(dialog, "PrintBut");
        clickRow(dialog, 1); // a double click: its first click, then the double one
        QTableView *view = grid(dialog);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(1, ReportListModel::NameColumn)).center());
        clickRow(dialog, 4);
        click(dialog, "PrintBut");
    });
    EXPECT_EQ(log.runs,
              (QStringList{QStringLiteral("preview order.xml Демо-1"), QStringLiteral("preview fittings.xml Демо-1"),
                           QStringLiteral("print order.xml Демо-1 x2"), QStringLiteral("preview fittings.xml Демо-1"),
                           QStringLiteral("print mount.xml Демо-1 x1")})); // no copies set: one
    // The selection list has a single row, current from the start, so it prints with the selection
    // number.
    inReportList([&](QDialog *dialog) { click(dialog, "PrintBut"); }, true);
    EXPECT_EQ(log.runs.last(), QStringLiteral("print selection.xml В-1 x1"));
    EXPECT_EQ(TakeBoxTexts(), QStringList());
}

TEST_F(ReportListDlgTest, ASingleRunShowsWhyItPrintedNothing)
{
    // bad.xml is appended after "Монтаж", so it is row 5. Row 2 has no file, row 5 fails when
    // loaded and row 3 fails when printed; each shows its own message and logs nothing.
    addTemplates({{"Неверный шаблон", "%bad.xml", 0, 1, 11, 1}});
    inReportList([&](QDialog *dialog) {
        clickRow(dialog, 2);
        click(dialog, "PrintBut");
        EXPECT_EQ(
            TakeBoxTexts(),
            QStringList{QStringLiteral("Невозможно найти файл отчета!\r\nФайл: %1.").arg(templatePath("missing.xml"))});
        clickRow(dialog, 5);
        click(dialog, "PreviewBut");
        EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Ошибка подготовки отчета\r\n[bad.xml, строка 3, "
                                                             "объект Memo1: неизвестная переменная [_X]]")});
        clickRow(dialog, 3);
        click(dialog, "PrintBut");
        EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Принтер не отвечает")});
    });
    EXPECT_EQ(log.runs, QStringList());
}

// Group printing prints the ticked rows in order and asks at a missing template and at a
// failing print whether to go on.
struct GroupCase
{
    // answers are queued in order, one per question. questions holds the tags "missing" and
    // "failed", which the test expands into full texts.
    const char *name;
    QList<DialogMessageSink::Answer> answers;
    QStringList questions;
    QStringList runs;
};

class GroupPrintingTest : public ReportListDlgTest, public ::testing::WithParamInterface<GroupCase>
{};

// The ticked rows are order.xml, the missing file, broken.xml and mount.xml. Group printing prints
// order.xml x2, asks at the missing file, then asks at broken.xml's failure before mount.xml.
// Button1 goes on, while Button2 or closing the question stops the run, and the grid returns to
// row 1.
TEST_P(GroupPrintingTest, GoesOnOrStopsAsAnswered)
{
    const GroupCase &c = GetParam();
    for (const auto answer : c.answers)
        DialogMessageSink::setNextAnswer(answer);
    inReportList([&](QDialog *dialog) {
        clickRow(dialog, 1);
        click(dialog, "GroupPrintBut");
        EXPECT_EQ(grid(dialog)->currentIndex().row(), 1); // back on the row it started from
    });
    QStringList questions = c.questions;
    for (QString &question : questions)
        question = question == QLatin1String("missing")
                       ? QStringLiteral("Невозможно найти файл отчета!\r\n") + templatePath("missing.xml")
                       : QStringLiteral("Ошибка печати группы отчетов!\r\nПринтер не отвечает");
    EXPECT_EQ(TakeBoxTexts(), questions);
    EXPECT_EQ(log.runs, c.runs);
}

using A = DialogMessageSink::Answer;
INSTANTIATE_TEST_SUITE_P(
    ReportList, GroupPrintingTest,
    ::testing::Values(
        GroupCase{"GoOnAtBoth",
                  {A::Button1, A::Button1},
                  {"missing", "failed"},
                  {"print order.xml Демо-1 x2", "print mount.xml Демо-1 x1"}},
        GroupCase{"StopAtTheMissingTemplate", {A::Button2}, {"missing"}, {"print order.xml Демо-1 x2"}},
        GroupCase{"ClosedQuestionStops", {A::Closed}, {"missing"}, {"print order.xml Демо-1 x2"}},
        GroupCase{"StopAtTheFailure", {A::Button1, A::Button2}, {"missing", "failed"}, {"print order.xml Демо-1 x2"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Space on DefaultColumn toggles the tick: row 0 is unticked, row 1 ticked and row 3 unticked. Row
// 1's copies are then edited to 3, leaving fittings.xml x3, the missing file (answered Button1)
// and mount.xml x1. The second opening shows copies back at 1, so these changes stay within that
// dialog.
TEST_F(ReportListDlgTest, TicksAndCopiesChangedInTheListSteerOnlyItsGroupPrinting)
{
    inReportList([&](QDialog *dialog) {
        QTableView *view = grid(dialog);
        const QAbstractItemModel *model = view->model();
        view->setFocus();
        // Untick the order form and the broken template, tick the fitting list, with the space bar.
        for (int row : {0, 1, 3}) {
            view->setCurrentIndex(model->index(row, ReportListModel::DefaultColumn));
            QTest::keyClick(view, Qt::Key_Space);
        }
        view->setCurrentIndex(model->index(1, ReportListModel::CopiesColumn));
        QTest::keyClick(view, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && view->viewport()->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("3"));
        DialogMessageSink::setNextAnswer(A::Button1); // the missing template
        click(dialog, "GroupPrintBut");
    });
    EXPECT_EQ(log.runs,
              (QStringList{QStringLiteral("print fittings.xml Демо-1 x3"), QStringLiteral("print mount.xml Демо-1 x1")}));
    // Drops the missing-template question asked during the first run.
    TakeBoxTexts();

    log.runs.clear();
    inReportList([&](QDialog *dialog) {
        EXPECT_EQ(grid(dialog)->model()->index(1, ReportListModel::CopiesColumn).data().toInt(), 1);
        // Unticks every ticked row through the model. Group printing then prints nothing, asks
        // nothing and leaves row 2 current.
        for (int row = 0; row < 5; ++row)
            if (grid(dialog)->model()->index(row, ReportListModel::DefaultColumn).data(Qt::CheckStateRole)
                == Qt::Checked)
                grid(dialog)->model()->setData(grid(dialog)->model()->index(row, ReportListModel::DefaultColumn),
                                               Qt::Unchecked, Qt::CheckStateRole);
        clickRow(dialog, 2);
        click(dialog, "GroupPrintBut"); // nothing ticked: nothing printed, the row stays
        EXPECT_EQ(grid(dialog)->currentIndex().row(), 2);
    });
    EXPECT_EQ(log.runs, QStringList());
    EXPECT_EQ(TakeBoxTexts(), QStringList());
}

// The demo installation's own report list and templates, run by the report engine onto a PDF
// printer.
class DemoReportListTest : public DemoOrderTest
{
protected:
    // The program printer writes PDF into the temporary folder. TearDown restores the native
    // format and clears the file name so later tests print normally.
    void SetUp() override
    {
        DemoOrderTest::SetUp();
        ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
        ProgramPrinter().setOutputFileName(pdfFile());
    }
    void TearDown() override
    {
        ProgramPrinter().setOutputFileName(QString());
        ProgramPrinter().setOutputFormat(QPrinter::NativeFormat);
    }
    QString pdfFile() const { return output.filePath(QStringLiteral("printed.pdf")); }
    // The pages of the PDF file printed last.
    int printedPages() const
    {
        QFile file(pdfFile());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray pdf = file.readAll();
        if (!pdf.startsWith("%PDF"))
            return 0;
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        int pages = 0;
        for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
            ++pages;
        return pages;
    }

    QTemporaryDir output;
};

TEST_F(DemoReportListTest, PrintsTheDemoDocumentsOfAnOrder)
{
    // Row 0 prints two copies of one page, so the PDF has 2 pages. Row 1 prints one page per order
    // position, 5 in all. Row 2's preview is captured by WhenPreviewShows, and its page count is
    // read from the preview document.
    inReportListOf([&](TReportListDlg &dialog) { dialog.Execute(*order); },
                   [&](QDialog *dialog) {
                       EXPECT_EQ(names(dialog), (QStringList{QStringLiteral("Заказ"),
                                                             QStringLiteral("Спецификация фурнитуры"),
                                                             QStringLiteral("Ведомость материалов заказа")}));
                       clickRow(dialog, 0);
                       click(dialog, "PrintBut");
                       EXPECT_EQ(printedPages(), 2); // two copies of one page
                       clickRow(dialog, 1);
                       click(dialog, "PrintBut");
                       EXPECT_EQ(printedPages(), 5); // a page for each position
                       int previewPages = 0;
                       WhenPreviewShows([&](ReportPreviewDialog &preview) {
                           previewPages = int(preview.document().pages.size());
                       });
                       clickRow(dialog, 2);
                       click(dialog, "PreviewBut");
                       EXPECT_EQ(previewPages, 2); // the material list
                   });
    EXPECT_EQ(TakeBoxTexts(), QStringList());
}

class OrderPrintTest : public OrderFormFixture
{};

// A single order-group row and an empty order.xml are enough for the list. The modal callback
// previews the only row and rejects the dialog. The loader is cleared before the checks, and the
// log carries the number of the order that was written, П-5.
TEST_F(OrderPrintTest, PrintOfTheOrderWindowOpensItsReportList)
{
    QSqlQuery q(QSqlDatabase::database(NamedDatabase::name(NamedDatabaseId::Report)));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Report\" (\"Name\", \"FileName\", \"Group\", \"Use\") "
                                      "VALUES ('Заказ', '%order.xml', 11, 1)")));
    QFile file(QDir(ReportDir()).filePath(QStringLiteral("order.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    RunLog log;
    SetReportTemplateLoader(
        [&](const QString &name, ReportDataProvider &data) { return std::make_unique<RecordedRun>(name, data, log); });
    TOrderForm *form = openOrder(writeDemoOrder(QStringLiteral("П-5")));
    ASSERT_NE(form, nullptr);
    WhenModalOpens([&](QDialog *dialog) {
        EXPECT_NE(qobject_cast<TReportListDlg *>(dialog), nullptr);
        click(dialog, "PreviewBut");
        dialog->reject();
    });
    QAction *print = mainForm->findChild<QAction *>(QStringLiteral("PrintBut"));
    ASSERT_TRUE(print && print->isEnabled());
    print->trigger();
    SetReportTemplateLoader({});
    EXPECT_EQ(log.runs, QStringList{QStringLiteral("preview order.xml П-5")});
}

} // namespace

} // namespace zxf::test
