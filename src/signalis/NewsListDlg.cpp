/*
 * Shows the news of the current service reply as a scrolling column of cards, taken from either
 * the general or the personal list. The constructor builds CardCount hidden cards once. Each
 * Execute hides them all, then fills one card per item through UpdateControls, up to CardCount. A
 * card points at its item inside the reply record, and m_response holds that record, so the
 * pointers stay valid until releaseInstance clears both. Closing the window through done reports
 * the view to the service.
 */
#include "signalis/NewsListDlg.h"
#include "ui_NewsListDlg.h"

#include "signalis/HtmlView.h"
#include "signalis/OpenAddress.h"
#include "signalis/QuestionRequestFormDlg.h"
#include "signalis/SignalisBoxes.h"
#include "signalis/ViewEvent.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zxf {

namespace {

constexpr int CardMargin = 5;
constexpr int InitialCardHeight = 300;
constexpr int InitialViewHeight = 100;
constexpr int HeaderHeight = 25;
constexpr int ButtonPanelHeight = 40;
constexpr int ButtonHeight = 30;
// This Tag value marks a view or button with no item. A filled card's widgets carry the item's Id
// instead.
constexpr int NoTag = -1;
const QColor ImportantColor(0, 255, 0);
const QColor ImportantTextColor(128, 0, 0); // maroon

QIcon Glyph(const char *themeName, QStyle::StandardPixmap fallback, const QStyle *style)
{
    const QString name = QLatin1String(themeName);
    // Falls back to a standard style icon where the desktop offers no icon theme.
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : style->standardIcon(fallback);
}

QPushButton *CardButton(QWidget *panel, const QString &name, const QString &text, const QIcon &glyph)
{
    auto *button = new QPushButton(glyph, text, panel);
    button->setObjectName(name);
    button->setFixedHeight(ButtonHeight);
    button->setProperty("Tag", NoTag);
    // Keeps a card button from becoming the dialog's default button, so Enter does not press it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TNewsListDlg::TNewsListDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TNewsListDlg>())
{
    m_ui->setupUi(this);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    // The news window is a companion of the program's main window: it never keeps the
    // program running after the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    m_ui->CardsLayout->setContentsMargins(CardMargin, CardMargin, CardMargin, CardMargin);
    m_ui->CardsLayout->setSpacing(2 * CardMargin);
    for (int number = 0; number < CardCount; ++number)
        createCard(number);
    m_ui->CardsLayout->addStretch(1);
    // The wheel scrolls the whole list wherever the mouse is over the window.
    for (QWidget *widget : findChildren<QWidget *>())
        widget->installEventFilter(this);
}

TNewsListDlg::~TNewsListDlg() = default;

void TNewsListDlg::createCard(int number)
{
    Card &card = m_cards.at(number);
    const QString suffix = QString::number(number);
    card.panel = new QFrame(m_ui->ScrollBoxContents);
    card.panel->setObjectName(QLatin1String("NewsPanel_") + suffix);
    card.panel->setFrameShape(QFrame::NoFrame);
    card.panel->setAutoFillBackground(true);
    card.panel->resize(card.panel->width(), InitialCardHeight);
    auto *layout = new QVBoxLayout(card.panel);
    layout->setContentsMargins(CardMargin, CardMargin, CardMargin, CardMargin);
    layout->setSpacing(0);

    card.header = new QLabel(card.panel);
    card.header->setObjectName(QLatin1String("LabelHeader_") + suffix);
    card.header->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    card.header->setContentsMargins(0, 5, 3, 0);
    card.header->setFixedHeight(HeaderHeight);
    card.header->setAutoFillBackground(true);
    QFont bold = card.header->font();
    bold.setBold(true);
    card.header->setFont(bold);
    layout->addWidget(card.header);

    card.view = new THtmlView(card.panel);
    card.view->setObjectName(QLatin1String("WebBrowser_") + suffix);
    card.view->setProperty("Tag", NoTag);
    card.view->setFrameShape(QFrame::NoFrame);
    // The view grows to fit its text, at least 100 pixels, so the scroll box scrolls the whole
    // list rather than each card scrolling on its own.
    card.view->fitToContent(InitialViewHeight);
    layout->addWidget(card.view);

    card.buttonPanel = new QFrame(card.panel);
    card.buttonPanel->setObjectName(QLatin1String("ButtonPanel_") + suffix);
    card.buttonPanel->setFrameShape(QFrame::NoFrame);
    card.buttonPanel->setFixedHeight(ButtonPanelHeight);
    auto *buttons = new QHBoxLayout(card.buttonPanel);
    buttons->setContentsMargins(CardMargin, CardMargin, CardMargin, CardMargin);
    buttons->setSpacing(CardMargin / 2);
    const QStyle *look = style();
    card.moreInfo = CardButton(card.buttonPanel, QLatin1String("btnMoreInfo_") + suffix, QStringLiteral("Подробнее"),
                               Glyph("internet-web-browser", QStyle::SP_ArrowRight, look));
    card.moreInfo->setEnabled(false);
    card.addFavorite = CardButton(card.buttonPanel, QLatin1String("btnAddFavorite_") + suffix,
                                  QStringLiteral("В избранное"), Glyph("bookmark-new", QStyle::SP_DialogSaveButton, look));
    card.addFavorite->setEnabled(false);
    card.sendQuestion = CardButton(card.buttonPanel, QLatin1String("btnSendQuestion_") + suffix,
                                   QStringLiteral("Задать вопрос"),
                                   Glyph("help-browser", QStyle::SP_MessageBoxQuestion, look));
    // Three buttons of a third of the panel each.
    for (QPushButton *button : {card.moreInfo, card.addFavorite, card.sendQuestion})
        buttons->addWidget(button, 1);
    layout->addWidget(card.buttonPanel);

    // The handler captures the card number, not the item, and reads the item at click time. It
    // therefore follows whatever the latest Execute put there, and on an emptied card it does
    // nothing.
    connect(card.moreInfo, &QPushButton::clicked, this, [this, number] {
        if (const TInfoDTO *item = m_cards.at(number).item; item != nullptr && !item->url.isEmpty())
            OpenAddress(item->url);
    });
    connect(card.sendQuestion, &QPushButton::clicked, this,
            [this, number] { GuardedHandler(this, [&] { askQuestion(m_cards.at(number)); }); });

    card.panel->setVisible(false);
    m_ui->CardsLayout->addWidget(card.panel);
}

bool TNewsListDlg::Execute(std::shared_ptr<ISignalis> signalis, TTypeOfNews ATypeOfNews, bool ADialogFrm,
                           bool AStayOnTop)
{
    // Clears every card before filling, so a shorter list leaves no stale cards: after five items,
    // a list of two shows only cards 0 and 1.
    SetVisibleControls(false);
    if (const QScreen *shown = screen()) {
        // The window takes the screen's height less 150 pixels and is centred on that screen.
        resize(width(), shown->geometry().height() - 150);
        move(shown->geometry().center() - rect().center());
    }
    FSignalis = std::move(signalis);
    FTypeOfNews = ATypeOfNews;

    // Holding the record keeps the items the cards point at alive and unchanged, even when a post
    // replaces the service's current reply in the meantime.
    m_response = FSignalis ? FSignalis->GetResponse_DTO() : nullptr;
    if (!m_response)
        return false;
    const QList<TInfoDTO> &items =
        FTypeOfNews == TTypeOfNews::tnPersonal ? m_response->personal_info : m_response->general_info;
    // Items past CardCount are not shown.
    for (int i = 0; i < CardCount && i < items.size(); ++i)
        UpdateControls(i, items.at(i));
    m_ui->ScrollBox1->verticalScrollBar()->setValue(0);

    // The flag is set before exec or show, because changing window flags on a window that is
    // already shown hides it.
    setWindowFlag(Qt::WindowStaysOnTopHint, AStayOnTop);
    // Only the modal form reports a result. The modeless form returns false at once and leaves the
    // window open.
    if (ADialogFrm)
        return exec() == QDialog::Accepted;
    setModal(false);
    show();
    raise();
    activateWindow();
    return false;
}

void TNewsListDlg::UpdateControls(int number, const TInfoDTO &item)
{
    Card &card = m_cards.at(number);
    card.item = &item;
    card.panel->setVisible(true);
    // Only a personal message of group 1 is highlighted; general news never is.
    paintCard(card, FTypeOfNews == TTypeOfNews::tnPersonal && item.grp == 1);
    card.header->setText(QStringLiteral("Новость № %1 от %2")
                             .arg(item.Id)
                             .arg(item.createAt.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
    card.view->setProperty("Tag", item.Id);
    card.view->setFragment(item.text);
    card.moreInfo->setEnabled(!item.url.isEmpty());
    for (QPushButton *button : {card.moreInfo, card.addFavorite, card.sendQuestion})
        button->setProperty("Tag", item.Id);
}

void TNewsListDlg::paintCard(const Card &card, bool highlighted)
{
    // An important personal message stands out in green with a maroon heading; every other
    // card has the colour of the buttons.
    QPalette panelColours = palette();
    QPalette headerColours = palette();
    const QColor face = palette().color(QPalette::Button);
    panelColours.setColor(QPalette::Window, highlighted ? ImportantColor : face);
    headerColours.setColor(QPalette::Window, highlighted ? ImportantColor : face);
    headerColours.setColor(QPalette::WindowText, highlighted ? ImportantTextColor : QColor(Qt::black));
    card.panel->setPalette(panelColours);
    card.header->setPalette(headerColours);
    card.panel->update();
}

void TNewsListDlg::SetVisibleControls(bool visible)
{
    for (int number = CardCount - 1; number >= 0; --number) {
        m_cards.at(number).panel->setVisible(visible);
        // A hidden card loses its item, so its buttons and question handler find nothing to act
        // on.
        if (!visible)
            m_cards.at(number).item = nullptr;
    }
}

void TNewsListDlg::askQuestion(const Card &card)
{
    // Does nothing for an emptied card or after releaseInstance.
    if (card.item == nullptr || !FSignalis)
        return;
    TQuestionRequestFormDlg dialog(this);
    dialog.Execute(FSignalis, *card.item);
}

void TNewsListDlg::releaseInstance()
{
    // The pointers are cleared first, since they point into the record that is released next.
    for (Card &card : m_cards)
        card.item = nullptr;
    m_response.reset();
    FSignalis.reset();
}

void TNewsListDlg::done(int result)
{
    // Reports the view only while the window is shown and the service is still held. Accepting,
    // rejecting and closing the window all end here.
    if (FSignalis && isVisible()) {
        try {
            PostViewEvent(*FSignalis, FTypeOfNews == TTypeOfNews::tnPersonal ? TTypeOfRequestEvent::tePersonalInfoView
                                                                             : TTypeOfRequestEvent::teGeneralInfoView);
        } catch (const std::exception &) {
            // Not reported: the service learns of the view next time or never.
        }
    }
    QDialog::done(result);
}

bool TNewsListDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        QScrollBar *bar = m_ui->ScrollBox1->verticalScrollBar();
        // One wheel notch gives an angle delta of 120, which moves the list by 120 units.
        // Returning true keeps the child widget from scrolling itself as well.
        bar->setValue(bar->value() - static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zxf
