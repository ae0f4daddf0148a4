/*
 * Tests drive the report template editor through its own widgets, as a user would. File dialogs go
 * through a runner hook that records each request and answers from a queue of paths. Message boxes
 * are collected and answered through the test support sink, and keys are typed into the template
 * edit control. Each test gets an editor shown at a fixed size over the opened demo installation.
 * The preview is laid out only after editing stops, so checks of pages and errors first wait until
 * no preview is pending.
 */
#include "GuiTestSupport.h"

#include "config/InstallConfig.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/FileDialogs.h"
#include "ui/reports/ReportDesignDlg.h"
#include "ui/reports/ReportPageView.h"
#include "ui/reports/TemplateEdit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <deque>

namespace zxf::test {

namespace {

// Seven lines; line 5 is the title text with the order number.
const QByteArray OneBandTemplate = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<report title=\"Проба\">\n"
                                   "  <page size=\"A5\"/>\n"
                                   "  <band type=\"ReportTitle\" height=\"20\">\n"
                                   "    <text name=\"Title\" width=\"100\" height=\"10\">Заказ [_ORDER_NO]</text>\n"
                                   "  </band>\n"
                                   "</report>\n";

class ReportDesignDlgTest : public ::testing::Test
{
public:
    DemoInstallation demo;
    QTemporaryDir folder;
    std::unique_ptr<TReportDesignDlg> editor;
    // Every request handed to the runner, in call order, cancelled ones included.
    QList<FileDialogRequest> fileDialogs;
    std::deque<QString> fileAnswers; // an empty answer cancels the dialog

    // The order matters: the demo must be open before the catalog is loaded. The runner must be
    // installed before the editor exists so that its first dialog is caught. TakeBoxTexts then
    // discards boxes raised so far, so each test counts only its own.
    void SetUp() override
    {
        demo.open();
        LoadDesktopCatalog();
        // One queue entry is consumed per dialog. An empty entry, or an empty queue, yields
        // nullopt, which the editor treats as a cancel. With the queue {"", "a.xml"}, the first
        // dialog is cancelled and the second gets a.xml.
        SetFileDialogRunner([this](const FileDialogRequest &request) -> std::optional<FileDialogResult> {
            fileDialogs << request;
            if (fileAnswers.empty() || fileAnswers.front().isEmpty()) {
                // Pop only when there is an entry; an empty queue cancels without consuming
                // anything.
                if (!fileAnswers.empty())
                    fileAnswers.pop_front();
                return std::nullopt;
            }
            FileDialogResult result;
            result.files << fileAnswers.front();
            fileAnswers.pop_front();
            return result;
        });
        newEditor();
        TakeBoxTexts();
    }

    // Replacing the pointer destroys the previous editor. Showing it at a fixed size lays out the
    // widgets, so mouse clicks land on them.
    void newEditor()
    {
        editor = std::make_unique<TReportDesignDlg>();
        editor->resize(1000, 700);
        editor->show();
    }

    // The runner captures this fixture, so it is cleared before the fixture is destroyed. Boxes
    // left over are drained so they do not reach the next test.
    void TearDown() override
    {
        SetFileDialogRunner({});
        TakeBoxTexts();
    }

    // A failed open is only a non-fatal expectation, so the path is still returned and the test
    // goes on.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A file that cannot be opened reads as an empty array, so contains() checks on it are simply
    // false.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TTemplateEdit *edit() { return FindControl<TTemplateEdit>(editor.get(), "TemplateEdit"); }
    QLabel *errorLabel() { return FindControl<QLabel>(editor.get(), "ErrorLabel"); }

    // The path is queued before the click because the click runs the open dialog synchronously.
    // Every call rewrites the same proba.xml in the temporary folder.
    QString openFile(const QByteArray &bytes)
    {
        const QString path = writeFile(QStringLiteral("proba.xml"), bytes);
        fileAnswers.push_back(path);
        QTest::mouseClick(FindControl<QPushButton>(editor.get(), "OpenBut"), Qt::LeftButton);
        EXPECT_EQ(editor->fileName(), path);
        return path;
    }

    // Types at the start of the line, as a user does: Ctrl+Home, Down, then the keys.
    void typeAtLine(int line, const QString &keys)
    {
        QTest::keyClick(edit(), Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < line; ++i)
            QTest::keyClick(edit(), Qt::Key_Down);
        QTest::keyClick(edit(), Qt::Key_Home);
        TypeKeys(edit(), keys);
    }

    // WaitFor polls until the editor reports no pending preview; a timeout fails the expectation
    // but lets the test continue.
    void waitForPreview() { EXPECT_TRUE(WaitFor([this] { return !editor->previewPending(); })); }
};

} // namespace

TEST_F(ReportDesignDlgTest, ABrokenTemplateShowsItsLineAndTheFixBringsThePagesBack)
{
    struct Case
    {
        const char *what;
        const char *keys; // typed at the start of line 5
        int errorLine;
        const char *message;
    };
    const Case cases[] = {
        {"a tag left open", "<broken", 5, "Ошибка XML"},
        {"an element the templates do not have", "<tekst/>", 5, "tekst"},
        {"a name the order does not answer", "<text name=\"A\" width=\"10\">[_NO_SUCH]</text>", 5, "_NO_SUCH"},
    };
    openFile(OneBandTemplate);
    ASSERT_EQ(editor->pageCount(), 1) << editor->errorText().toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        typeAtLine(5, QString::fromUtf8(c.keys));
        // Checked straight after typing, before any waiting, to show that the layout is deferred.
        EXPECT_TRUE(editor->previewPending()) << "laid out a moment after the last key";
        waitForPreview();
        EXPECT_EQ(editor->errorLine(), c.errorLine);
        EXPECT_EQ(edit()->markedLine(), c.errorLine);
        EXPECT_TRUE(errorLabel()->text().contains(QStringLiteral("строка %1").arg(c.errorLine)))
            << errorLabel()->text().toStdString();
        EXPECT_TRUE(errorLabel()->text().contains(QString::fromUtf8(c.message))) << errorLabel()->text().toStdString();
        EXPECT_EQ(editor->pageCount(), 0);

        QTest::mouseClick(errorLabel(), Qt::LeftButton);
        // blockNumber is zero-based, hence the +1 to compare with the one-based error line.
        EXPECT_EQ(edit()->textCursor().blockNumber() + 1, c.errorLine) << "the click goes to the line";

        // the fix: the typed text selected back to the line's start and deleted
        typeAtLine(5, {});
        for (int i = 0; i < QString::fromUtf8(c.keys).size(); ++i)
            QTest::keyClick(edit(), Qt::Key_Delete);
        waitForPreview();
        EXPECT_EQ(editor->errorLine(), 0);
        EXPECT_EQ(edit()->markedLine(), 0);
        EXPECT_EQ(editor->pageCount(), 1);
        // The edit text in UTF-8 must equal the LF-only template byte for byte.
        EXPECT_EQ(edit()->toPlainText().toUtf8(), OneBandTemplate);
    }
}

TEST_F(ReportDesignDlgTest, PreviewShowsTheDemoOrderPageByPage)
{
    // a page for every position of the demo order, its number on it
    openFile("<report><page size=\"A5\"/>\n"
             "<band type=\"MasterData\" name=\"Positions\" dataset=\"frdOrderPosSpec\" height=\"20\" startNewPage=\"1\">\n"
             "<text name=\"Name\" width=\"100\" height=\"10\">[_POS_NAME]</text></band></report>\n");
    // currentPage is zero-based while the spin box is one-based. Next from the first page gives
    // currentPage 1 and a spin value of 2, and setting the spin to 3 gives page 2.
    ASSERT_EQ(editor->pageCount(), 5) << editor->errorText().toStdString();
    auto *view = FindControl<ReportPageView>(editor.get(), "PageView");
    auto *spin = FindControl<QSpinBox>(editor.get(), "PageSpin");
    EXPECT_EQ(FindControl<QLabel>(editor.get(), "PageCountLabel")->text(), QStringLiteral("из 5"));
    EXPECT_FALSE(FindControl<QToolButton>(editor.get(), "PriorPageBut")->isEnabled());

    QTest::mouseClick(FindControl<QToolButton>(editor.get(), "NextPageBut"), Qt::LeftButton);
    EXPECT_EQ(editor->currentPage(), 1);
    EXPECT_EQ(spin->value(), 2);
    QTest::mouseClick(FindControl<QToolButton>(editor.get(), "LastPageBut"), Qt::LeftButton);
    EXPECT_EQ(editor->currentPage(), 4);
    EXPECT_FALSE(FindControl<QToolButton>(editor.get(), "NextPageBut")->isEnabled());
    spin->setValue(3);
    EXPECT_EQ(editor->currentPage(), 2);
    EXPECT_GT(view->width(), 2 * ReportPageView::Desk) << "the page is shown";

    // an edit keeps the page the developer looks at
    typeAtLine(3, QStringLiteral(" "));
    waitForPreview();
    EXPECT_EQ(editor->pageCount(), 5);
    EXPECT_EQ(editor->currentPage(), 2);
}

TEST_F(ReportDesignDlgTest, SavingABrokenTemplateAsksFirst)
{
    struct Case
    {
        const char *what;
        DialogMessageSink::Answer answer;
        bool written;
    };
    const Case cases[] = {
        {"declined", DialogMessageSink::Answer::Cancel, false},
        {"saved anyway", DialogMessageSink::Answer::Ok, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        newEditor();
        const QString path = openFile(OneBandTemplate);
        typeAtLine(5, QStringLiteral("<tekst/>"));
        DialogMessageSink::setNextAnswer(c.answer);
        QTest::mouseClick(FindControl<QPushButton>(editor.get(), "SaveBut"), Qt::LeftButton);
        // TakeBoxTexts returns the collected boxes and clears them; exactly one question is
        // expected.
        const QStringList boxes = TakeBoxTexts();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().contains(QStringLiteral("строка 5"))) << boxes.first().toStdString();
        EXPECT_TRUE(boxes.first().contains(QStringLiteral("Сохранить шаблон с ошибкой?")));
        EXPECT_EQ(readFile(path).contains("<tekst/>"), c.written);
        EXPECT_EQ(editor->isModified(), !c.written);
        EXPECT_EQ(editor->isWindowModified(), !c.written);
    }
}

TEST_F(ReportDesignDlgTest, OpenAndSaveAsKeepTheFileByteForByte)
{
    const QByteArray body = OneBandTemplate;
    QByteArray crlf = body;
    crlf.replace("\n", "\r\n");
    // The cases are LF, CRLF, CRLF with a UTF-8 byte order mark, and LF without the final newline
    // (chopped(1) drops the last "\n"). Save As must write back the same bytes, so line ends, the
    // mark and the missing final newline all survive. Copies are named copy0.xml to copy3.xml.
    const QByteArray cases[] = {body, crlf, "\xEF\xBB\xBF" + crlf, body.chopped(1)};
    int n = 0;
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(n);
        openFile(bytes);
        EXPECT_EQ(editor->pageCount(), 1) << editor->errorText().toStdString();
        const QString copy = folder.filePath(QStringLiteral("copy%1.xml").arg(n++));
        fileAnswers.push_back(copy);
        QTest::mouseClick(FindControl<QPushButton>(editor.get(), "SaveAsBut"), Qt::LeftButton);
        EXPECT_EQ(readFile(copy), bytes);
        EXPECT_EQ(editor->fileName(), copy);
        EXPECT_TRUE(editor->windowTitle().contains(QFileInfo(copy).fileName()));
    }
    // Only the first two requests are checked by name: the first open and the first save. Every
    // request must start in the report folder.
    ASSERT_GE(fileDialogs.size(), 2);
    EXPECT_EQ(fileDialogs.at(0).objectName, QStringLiteral("OpenReportTemplateDlg"));
    EXPECT_EQ(fileDialogs.at(1).objectName, QStringLiteral("SaveReportTemplateDlg"));
    for (const FileDialogRequest &request : std::as_const(fileDialogs))
        EXPECT_EQ(request.folder, ReportDir());
    EXPECT_TRUE(TakeBoxTexts().isEmpty());
}

TEST_F(ReportDesignDlgTest, AFileThatCannotBeOpenedOrWrittenChangesNothing)
{
    const QString path = openFile(OneBandTemplate);
    const QString text = edit()->toPlainText();

    // The editor reports this file as not UTF-8, refuses it, and keeps its previous file name and
    // text.
    fileAnswers.push_back(writeFile(QStringLiteral("cp1251.xml"), "<report title=\"\xC7\xE0\xEA\xE0\xE7\"/>"));
    QTest::mouseClick(FindControl<QPushButton>(editor.get(), "OpenBut"), Qt::LeftButton);
    QStringList boxes = TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("не в кодировке UTF-8")));
    EXPECT_EQ(editor->fileName(), path);
    EXPECT_EQ(edit()->toPlainText(), text);

    typeAtLine(2, QStringLiteral(" "));
    // The target folder does not exist, so the write fails. No file may appear, and the editor
    // keeps its old name and its modified state.
    fileAnswers.push_back(folder.filePath(QStringLiteral("no-such-folder/copy.xml")));
    QTest::mouseClick(FindControl<QPushButton>(editor.get(), "SaveAsBut"), Qt::LeftButton);
    boxes = TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("Не удается сохранить шаблон")));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("no-such-folder/copy.xml"))));
    EXPECT_EQ(editor->fileName(), path);
    EXPECT_TRUE(editor->isModified());
}

// close() returns whether the window accepted closing. Cancel keeps it open, No closes without
// writing, and Yes writes the opened file before closing. The final block shows that unchanged
// text closes without asking anything.
TEST_F(ReportDesignDlgTest, ClosingAsksAboutUnsavedText)
{
    struct Case
    {
        const char *what;
        DialogMessageSink::Answer answer;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {"cancel", DialogMessageSink::Answer::Cancel, false, false},
        {"drop the changes", DialogMessageSink::Answer::No, true, false},
        {"save", DialogMessageSink::Answer::Yes, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        newEditor();
        const QString path = openFile(OneBandTemplate);
        typeAtLine(2, QStringLiteral("<!-- x -->"));
        DialogMessageSink::setNextAnswer(c.answer);
        EXPECT_EQ(editor->close(), c.closes);
        EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Сохранить изменения?")});
        EXPECT_EQ(readFile(path).contains("<!-- x -->"), c.saved);
    }
    newEditor();
    openFile(OneBandTemplate);
    EXPECT_TRUE(editor->close()) << "unchanged text closes without a question";
    EXPECT_TRUE(TakeBoxTexts().isEmpty());
}

} // namespace zxf::test
