// The news window on the instance's current reply: cards, colours, addresses, and the view
// event its closing posts.
#include "WindowsFixture.h"

#include "signalis/HtmlView.h"
#include "signalis/NewsListDlg.h"

#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

using namespace zxf;

namespace {

// Colours are compared exactly. Green marks the important personal card, and Maroon its header
// text.
const QColor Green(0, 255, 0);
const QColor Maroon(128, 0, 0);

// Card controls are named "<kind>_<number>", so Card(dialog, "NewsPanel", 3) finds NewsPanel_3.
// The result is null when no such child exists.
QWidget *Card(const TNewsListDlg &dialog, const char *kind, int number)
{
    return dialog.findChild<QWidget *>(QStringLiteral("%1_%2").arg(QLatin1String(kind)).arg(number));
}

QString Header(const TNewsListDlg &dialog, int number)
{
    return static_cast<QLabel *>(Card(dialog, "LabelHeader", number))->text();
}

QList<int> VisibleCards(const TNewsListDlg &dialog)
{
    QList<int> visible;
    // Walks all of the window's CardCount cards and keeps the numbers of the shown ones. A card
    // with no item is hidden and left out.
    for (int number = 0; number < TNewsListDlg::CardCount; ++number)
        if (Card(dialog, "NewsPanel", number)->isVisible())
            visible << number;
    return visible;
}

// Addresses the desktop was asked to open.
class OpenedAddresses : public QObject
{
    Q_OBJECT
public:
    // Routes the desktop's open requests for these schemes to open() instead of a real program.
    // The destructor removes the handlers so later tests see the defaults.
    OpenedAddresses()
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "ftp"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~OpenedAddresses() override
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "ftp"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QStringList addresses;

public slots:
    // Must stay a slot with this name, since setUrlHandler calls it by name.
    void open(const QUrl &url) { addresses << url.toString(); }
};

using NewsListDlgTest = WindowsTest;

TEST_F(NewsListDlgTest, FifteenItemsFillTheElevenCardsInReplyOrder)
{
    QJsonArray items;
    // Fifteen items, Ids 30 down to 16 in reply order. Odd Ids get an address and even ones none.
    for (int id = 30; id > 15; --id)
        items.append(Item(id, 0, QStringLiteral("<p>Новость</p>"), id % 2 ? QStringLiteral("https://okna.example/%1").arg(id) : QString()));
    receive(ReplyWith(QStringLiteral("general_info"), items));

    TNewsListDlg dialog;
    // Returns false while the window stays shown as a non-modal window.
    EXPECT_FALSE(dialog.Execute(m_signalis, TTypeOfNews::tnGeneral, false, false));
    ASSERT_TRUE(dialog.isVisible()) << "shown as an ordinary window, Execute returned at once";
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Новостная лента"));
    // There are eleven cards, so Ids 30 to 20 show and 19 to 16 get no card.
    EXPECT_EQ(VisibleCards(dialog), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Header(dialog, 0), QStringLiteral("Новость № 30 от 2024-05-02 09:30"));
    EXPECT_EQ(Header(dialog, 10), QStringLiteral("Новость № 20 от 2024-05-02 09:20"));
    EXPECT_EQ(Card(dialog, "NewsPanel", 11), nullptr);
    for (int number = 0; number < TNewsListDlg::CardCount; ++number) {
        // Card n holds the n-th item of the reply: card 0 holds Id 30 and card 10 holds Id 20.
        const int id = 30 - number;
        auto *view = static_cast<THtmlView *>(Card(dialog, "WebBrowser", number));
        EXPECT_EQ(view->property("Tag").toInt(), id);
        EXPECT_EQ(view->fragment(), QStringLiteral("<p>Новость</p>"));
        EXPECT_EQ(Card(dialog, "btnMoreInfo", number)->isEnabled(), id % 2 == 1) << "only an item with an address";
        EXPECT_FALSE(Card(dialog, "btnAddFavorite", number)->isEnabled());
        EXPECT_TRUE(Card(dialog, "btnSendQuestion", number)->isEnabled());
        EXPECT_EQ(Card(dialog, "btnSendQuestion", number)->property("Tag").toInt(), id);
    }
}

TEST_F(NewsListDlgTest, ImportantPersonalMessageIsGreenOnlyAmongPersonalMessages)
{
    // Item 7, built with 1 as its second argument, is in both lists. It is painted green only in
    // the personal list.
    QJsonObject reply = ReplyWith(QStringLiteral("personal_info"), {Item(7, 1), Item(6, 0)});
    reply.insert(QStringLiteral("general_info"), QJsonArray{Item(7, 1), Item(5), Item(4), Item(3)});
    receive(reply);
    TNewsListDlg dialog;

    dialog.Execute(m_signalis, TTypeOfNews::tnGeneral, false, false);
    EXPECT_EQ(VisibleCards(dialog), (QList<int>{0, 1, 2, 3}));
    EXPECT_NE(Card(dialog, "NewsPanel", 0)->palette().color(QPalette::Window), Green);
    EXPECT_EQ(Card(dialog, "LabelHeader", 0)->palette().color(QPalette::WindowText), QColor(Qt::black));

    // The same window is executed again with the other kind. Four general cards were shown, and
    // only two stay visible for the two personal items.
    dialog.Execute(m_signalis, TTypeOfNews::tnPersonal, false, false);
    EXPECT_EQ(VisibleCards(dialog), (QList<int>{0, 1})) << "the surplus general cards stay hidden";
    EXPECT_EQ(Card(dialog, "NewsPanel", 0)->palette().color(QPalette::Window), Green);
    EXPECT_EQ(Card(dialog, "LabelHeader", 0)->palette().color(QPalette::Window), Green);
    EXPECT_EQ(Card(dialog, "LabelHeader", 0)->palette().color(QPalette::WindowText), Maroon);
    EXPECT_NE(Card(dialog, "NewsPanel", 1)->palette().color(QPalette::Window), Green);
}

TEST_F(NewsListDlgTest, ClosingPostsTheViewEventOfItsKindAndOnlyHides)
{
    receive(ReplyWith(QStringLiteral("personal_info"), {Item(5, 1)}));
    TNewsListDlg dialog;
    for (TTypeOfNews kind : {TTypeOfNews::tnPersonal, TTypeOfNews::tnGeneral}) {
        // Each Execute and close round posts a view event for its kind. close only hides the
        // window, so it can be executed again.
        dialog.Execute(m_signalis, kind, false, false);
        ASSERT_TRUE(dialog.isVisible());
        ASSERT_TRUE(dialog.close());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(m_signalis->GetRequestDTO()->current_event, TTypeOfRequestEvent::teNone);
    }
    // The first licensecontrol post is skipped below; the other two are the view events of the two
    // rounds.
    ASSERT_TRUE(WaitFor([&] { return postedBodies(QStringLiteral("/api/licensecontrol")).size() == 3; }));
    // The view events go out on the library's workers: they may arrive in either order.
    QStringList viewEvents;
    for (const QJsonObject &post : postedBodies(QStringLiteral("/api/licensecontrol")).mid(1)) {
        viewEvents << post.value(QStringLiteral("current_event")).toString();
        // Both view events carry the session id of the received reply.
        EXPECT_EQ(post.value(QStringLiteral("reg_data")).toObject().value(QStringLiteral("sessionid")).toString(),
                  QStringLiteral("20240502093000123456"));
    }
    viewEvents.sort();
    EXPECT_EQ(viewEvents, (QStringList{QStringLiteral("teGeneralInfoView"), QStringLiteral("tePersonalInfoView")}));
}

TEST_F(NewsListDlgTest, WithoutACurrentReplyNothingIsShown)
{
    TNewsListDlg dialog;
    // Nothing was received, so Execute returns false and the window stays hidden.
    EXPECT_FALSE(dialog.Execute(m_signalis, TTypeOfNews::tnGeneral, true, false));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(NewsListDlgTest, CardsGrowWithTheirTextAndTheWheelScrollsTheList)
{
    // One paragraph with the sentence repeated 60 times, about two thousand characters, far more
    // than 100 px can hold.
    const QString longText = QStringLiteral("<p>") + QStringLiteral("Новые петли для тяжёлых створок. ").repeated(60)
                           + QStringLiteral("</p>");
    receive(ReplyWith(QStringLiteral("general_info"),
                      {Item(3, 0, QString()), Item(2, 0, QStringLiteral("Коротко")), Item(1, 0, longText)}));
    TNewsListDlg dialog;
    dialog.Execute(m_signalis, TTypeOfNews::tnGeneral, false, false);
    // Lets the views lay out and resize to their content before the heights are read.
    QApplication::processEvents();
    const int empty = Card(dialog, "WebBrowser", 0)->height();
    const int shortText = Card(dialog, "WebBrowser", 1)->height();
    const auto *longView = static_cast<THtmlView *>(Card(dialog, "WebBrowser", 2));
    // 100 px is the starting height; an empty or short text never shrinks a card below it.
    EXPECT_EQ(empty, 100) << "an empty text keeps the initial height";
    EXPECT_EQ(shortText, 100);
    EXPECT_GT(longView->height(), 200);
    EXPECT_EQ(longView->height(), longView->contentHeight()) << "the whole text shows without a scroll bar";

    // Narrower cards wrap the text into more lines.
    const int wide = longView->height();
    // Halving the width must make the long view taller, so a card's height follows its width as
    // well as its text.
    dialog.resize(dialog.width() / 2, dialog.height());
    QApplication::processEvents();
    EXPECT_GT(longView->height(), wide);

    auto *scroll = dialog.findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    const QPoint overText = longView->viewport()->rect().center();
    // One wheel notch down (delta -120) over the text. The view has no scroll bar of its own, so
    // the list's scroll bar must move to 120.
    QWheelEvent wheel(overText, longView->viewport()->mapToGlobal(overText), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(longView->viewport(), &wheel);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 120);
}

// A fragment may name any file (a device that never ends, a private picture): the view loads
// nothing it names.
TEST_F(NewsListDlgTest, FilesNamedByTheTextAreNotLoaded)
{
    // A 10x400 image: had the view loaded it, the content would be at least 400 px tall, so any
    // height under 400 shows it was not loaded.
    const QString picture = QDir(m_dir.path()).filePath(QStringLiteral("tall.png"));
    QImage tall(10, 400, QImage::Format_RGB32);
    tall.fill(Qt::red);
    ASSERT_TRUE(tall.save(picture));
    // The same file is tried both as a plain path and as a file: URL.
    for (const QString &source : {picture, QUrl::fromLocalFile(picture).toString()}) {
        SCOPED_TRACE(source.toStdString());
        THtmlView view;
        view.resize(300, 100);
        view.fitToContent(100);
        view.setFragment(QStringLiteral("<p>Каталог</p><img src=\"%1\">").arg(source));
        EXPECT_LT(view.contentHeight(), 400);
    }
}

TEST_F(NewsListDlgTest, MoreInfoOpensTheItemAddressWithTheDesktop)
{
    receive(ReplyWith(QStringLiteral("general_info"),
                      {Item(2, 0, QStringLiteral("<a href=\"https://okna.example/link\">ссылка</a>"),
                             QStringLiteral("https://okna.example/news/2")),
                       Item(1, 0, QString(), QStringLiteral("file:///usr/bin/xterm"))}));
    OpenedAddresses opened;
    TNewsListDlg dialog;
    dialog.Execute(m_signalis, TTypeOfNews::tnGeneral, false, false);
    QTest::mouseClick(static_cast<QPushButton *>(Card(dialog, "btnMoreInfo", 0)), Qt::LeftButton);
    QTest::mouseClick(static_cast<QPushButton *>(Card(dialog, "btnMoreInfo", 1)), Qt::LeftButton);
    // A link inside the card's text goes through the same desktop route as the button's address.
    emit static_cast<THtmlView *>(Card(dialog, "WebBrowser", 0))->anchorClicked(QUrl(QStringLiteral("https://okna.example/link")));
    EXPECT_EQ(opened.addresses,
              (QStringList{QStringLiteral("https://okna.example/news/2"), QStringLiteral("https://okna.example/link")}))
        << "a local file from the service is never started";
}

TEST_F(NewsListDlgTest, QuestionWindowOpensFromTheCard)
{
    receive(ReplyWith(QStringLiteral("general_info"), {Item(4)}));
    TNewsListDlg dialog;
    dialog.Execute(m_signalis, TTypeOfNews::tnGeneral, false, false);
    QString opened;
    WhenModalOpens("zxf::TQuestionRequestFormDlg", [&](QWidget *question) {
        opened = question->windowTitle();
        // reject closes the question window so the card click can return.
        static_cast<QDialog *>(question)->reject();
    });
    QTest::mouseClick(static_cast<QPushButton *>(Card(dialog, "btnSendQuestion", 0)), Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("Задать вопрос"));
    // The news window stays open after the question window closes.
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace

#include "NewsListDlgTest.moc"
