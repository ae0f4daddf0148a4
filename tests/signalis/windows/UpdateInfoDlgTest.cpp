// The update offer: what it shows, "Больше не показывать", the update request it opens, its
// print.
#include "ChildProcess.h"
#include "WindowsFixture.h"

#include "core/UserStore.h"
#include "signalis/HtmlView.h"
#include "signalis/UpdateInfoDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QFile>
#include <QPushButton>
#include <QtTest/QTest>

using namespace zxf;

namespace {

// A reply carrying only update_info with Id 3 and version 3.81.6.0. An empty text or url drives
// the window's fallbacks.
QJsonObject Offer(const QString &text, const QString &url)
{
    return {{QStringLiteral("update_info"), QJsonObject{{QStringLiteral("Id"), 3},
                                                        {QStringLiteral("version"), QStringLiteral("3.81.6.0")},
                                                        {QStringLiteral("text"), text},
                                                        {QStringLiteral("url"), url}}}};
}

// Like findChild, but a missing control fails the test with its name. EXPECT lets the caller go on
// with a null control.
template <typename T>
T *Control(QWidget *dialog, const char *name)
{
    T *control = dialog->findChild<T *>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

class UpdateInfoDlgTest : public WindowsTest
{
protected:
    // Runs the offer, lets look answer on the open window, then closes it with "&Закрыть",
    // after checking "Больше не показывать" when stopView.
    void runOffer(bool stopView, const std::function<void(QWidget *)> &look = {})
    {
        // Armed before Execute, which blocks in the modal loop until btnClose is clicked.
        WhenModalOpens("zxf::TUpdateInfoDlg", [&](QWidget *dialog) {
            if (look)
                look(dialog);
            if (stopView)
                QTest::mouseClick(Control<QCheckBox>(dialog, "StopViewCheck"), Qt::LeftButton,
                                  {}, QPoint(5, Control<QCheckBox>(dialog, "StopViewCheck")->height() / 2));
            QTest::mouseClick(Control<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
        });
        // Execute returns false even when the window is closed with its own button.
        EXPECT_FALSE(TUpdateInfoDlg().Execute(m_signalis));
    }
    QString ignoredVersion() const
    {
        UserStore store;
        return store.valueExists(ConfigPath, QStringLiteral("IGNOR_VER"))
                 ? store.readString(ConfigPath, QStringLiteral("IGNOR_VER"))
                 : QStringLiteral("<none>");
    }
};

TEST_F(UpdateInfoDlgTest, ShowsTheVersionsAndWhatIsNew)
{
    receive(Offer(QStringLiteral("<p>Новая версия</p>"), QStringLiteral("https://okna.example/update")));
    runOffer(false, [](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Доступна новая версия"));
        // The current version comes from the instance and the last version from the offer.
        EXPECT_EQ(Control<QLabel>(dialog, "CurrentVerLabel")->text(), QStringLiteral("Текущая версия: 3.81.5.400"));
        EXPECT_EQ(Control<QLabel>(dialog, "NewVerLabel")->text(), QStringLiteral("Последняя версия: 3.81.6.0"));
        EXPECT_EQ(Control<QCheckBox>(dialog, "StopViewCheck")->text(),
                  QStringLiteral("Больше не показывать для версии 3.81.6.0"));
        EXPECT_EQ(Control<THtmlView>(dialog, "WebBrowser1")->fragment(), QStringLiteral("<p>Новая версия</p>"));
        EXPECT_TRUE(Control<QPushButton>(dialog, "btnMoreInfo")->isEnabled());
    });
    EXPECT_EQ(ignoredVersion(), QStringLiteral("<none>")) << "unchecked, nothing is written";
}

TEST_F(UpdateInfoDlgTest, OfferWithoutTextShowsItsAddressAndWithoutAddressNoDetails)
{
    // With no text, the view shows the address itself, and both ampersands must survive as plain
    // text.
    receive(Offer(QString(), QStringLiteral("https://okna.example/update?a=1&b=2")));
    runOffer(false, [](QWidget *dialog) {
        const auto *view = Control<THtmlView>(dialog, "WebBrowser1");
        EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("https://okna.example/update?a=1&b=2")));
    });
    receive(Offer(QStringLiteral("<p>Текст</p>"), QString()));
    runOffer(false, [](QWidget *dialog) { EXPECT_FALSE(Control<QPushButton>(dialog, "btnMoreInfo")->isEnabled()); });
}

TEST_F(UpdateInfoDlgTest, StopViewCheckWritesTheVersionWhenTheWindowCloses)
{
    // The version is written only when the window closes with the box ticked; the first test shows
    // that an unticked box writes nothing.
    receive(Offer(QStringLiteral("<p>Новая версия</p>"), QString()));
    runOffer(true);
    EXPECT_EQ(ignoredVersion(), QStringLiteral("3.81.6.0"));
}

TEST_F(UpdateInfoDlgTest, WantToUpdateOpensTheUpdateRequest)
{
    receive(Offer(QStringLiteral("<p>Новая версия</p>"), QString()));
    QString title;
    runOffer(false, [&](QWidget *dialog) {
        // Armed inside the offer's answer, since the request window opens modally from btnUpdate
        // on top of the offer. The click returns after it closes, and runOffer then closes the
        // offer.
        WhenModalOpens("zxf::TUpdateRequestFormDlg", [&](QWidget *request) {
            title = request->windowTitle();
            QTest::mouseClick(Control<QPushButton>(request, "btnClose"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(dialog, "btnUpdate"), Qt::LeftButton);
    });
    EXPECT_EQ(title, QStringLiteral("Запрос на обновление"));
}

TEST_F(UpdateInfoDlgTest, PrintsTheOffer)
{
    receive(Offer(QStringLiteral("<p>Ускорен подбор фурнитуры</p>"), QString()));
    const QString pdf = QDir(m_dir.path()).filePath(QStringLiteral("offer.pdf"));
    runOffer(false, [&](QWidget *dialog) {
        // Prints to a PDF file so the printed text can be read back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        static_cast<TUpdateInfoDlg *>(dialog)->Print(printer);
    });
    const QString txt = QDir(m_dir.path()).filePath(QStringLiteral("offer.txt"));
    ChildProcess pdftotext;
    // Converts the PDF to plain text with an external program, which must be installed and finish
    // within 30 seconds.
    ASSERT_TRUE(pdftotext.start(QStringLiteral("pdftotext"), {pdf, txt}));
    ASSERT_EQ(pdftotext.waitForExit(30000), 0);
    QFile file(txt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString printed = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(printed.contains(QStringLiteral("Последняя версия: 3.81.6.0"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Ускорен подбор фурнитуры")));
    // The print carries text that comes from neither the offer nor the version labels.
    EXPECT_TRUE(printed.contains(QStringLiteral("Служба технической поддержки")));
}

} // namespace
