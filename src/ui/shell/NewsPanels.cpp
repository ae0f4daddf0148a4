/*
 * Drives the main window's news panels. Each tick of Timer1 either posts an asynchronous news
 * request or shows the current reply, in turn. ShowNewsPanels copies what it needs from the reply
 * inside WithGlobalResponseAPP_DTO through TakeNewsToShow. It then fills the personal bar and the
 * general news memo outside that call, and moves GlobalNotifyOffsets to the ids of that same
 * reply. An event filter turns left clicks on the memo and on the personal bar into the main
 * form's posted messages. The timer and action handlers run inside Guarded.
 */
#include "ui/shell/NewsPanels.h"

#include "notifyclient/NotifyUtilsAPI.h"
#include "ui/common/Guarded.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>

namespace zxf {

namespace {

// What one show step takes from the current reply, read in one piece under the reply lock.
struct NewsToShow
{
    bool replyExists = false;
    QString personalText;
    QColor personalColour;
    QString generalLine;
    TNotifyOffsets marks{-1, -1};
};

// Important news takes the personal bar before an ordinary message, and then the personal
// new_message flag is left as it is. The flags are cleared on the reply itself, so the next show
// step of the same reply shows nothing again.
NewsToShow TakeNewsToShow(TResponseAPP_DTO &reply, bool force)
{
    NewsToShow news;
    news.replyExists = true;
    if (!reply.user_data.hardNews.isEmpty()) {
        news.personalText = QStringLiteral("Вам поступило ВАЖНОЕ сообщение. Тема: %1. Просмотреть...>>>")
                                .arg(reply.user_data.hardNews);
        news.personalColour = TNewsPanels::ImportantColor;
    } else if (reply.personal_info.new_message) {
        if (reply.personal_info.last_id > 0) {
            news.personalText = QStringLiteral("Вам поступило сообщение #%1. Тема: %2. Просмотреть...>>>")
                                    .arg(reply.personal_info.last_id)
                                    .arg(reply.personal_info.last_title);
            news.personalColour = TNewsPanels::MessageColor;
        }
        // Cleared even when last_id is not above 0 and nothing was shown.
        reply.personal_info.new_message = false;
    }
    if (reply.general_info.new_message || force) {
        if (reply.general_info.last_id > 0)
            news.generalLine = QStringLiteral("Новости #%1. %2. Просмотреть...>>>")
                                   .arg(reply.general_info.last_id)
                                   .arg(reply.general_info.last_title);
        // With force this clears the flag even when no general news was new.
        reply.general_info.new_message = false;
    }
    // The marks come from the same reply as what is shown: a reply that arrives in between
    // must not mark news the user has not seen.
    news.marks = {reply.general_info.last_id, reply.personal_info.last_id};
    return news;
}

bool ReplyExists()
{
    bool exists = false;
    // Only the reply's presence is checked, inside the same locked call that the show step uses.
    WithGlobalResponseAPP_DTO([&](TResponseAPP_DTO *reply) { exists = reply != nullptr; });
    return exists;
}

bool IsLeftClick(QEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
}

} // namespace

TNewsPanels::TNewsPanels(TMainForm &form, const Controls &controls)
    : QObject(&form)
    , m_form(form)
    , m_controls(controls)
{
    connect(m_controls.Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    connect(m_controls.CheckNewsItem, &QAction::triggered, this, [this] { Guarded([this] { CheckNewsItemClick(); }); });
    m_controls.NewsMemo->viewport()->installEventFilter(this);
    m_controls.UserPersonalInfoPanel->installEventFilter(this);
}

void TNewsPanels::Timer1Timer()
{
    // The phase flips on every tick. For ticks 1, 2 and 3 this gives request, show, request, so
    // each answer gets one full period to arrive before it is shown.
    m_newsTimerPhase = !m_newsTimerPhase;
    if (m_newsTimerPhase)
        RequestNews();
    else
        ShowNewsPanels(false);
}

void TNewsPanels::RequestNews()
{
    PostRequestAsync(QString(), GlobalRequestDTO, GlobalNotifyOffsets.general, GlobalNotifyOffsets.personal,
                     &OnNotifyCompleted);
    SetNewsTimer();
}

void TNewsPanels::SetNewsTimer()
{
    const int interval = NewsTimerInterval();
    // Restarting a timer that already runs with this period would push its next tick back, so it
    // is left alone.
    if (m_controls.Timer1->interval() == interval && m_controls.Timer1->isActive())
        return;
    m_controls.Timer1->stop();
    m_controls.Timer1->setInterval(interval);
    m_controls.Timer1->start();
}

void TNewsPanels::ShowNewsPanels(bool force)
{
    NewsToShow news;
    WithGlobalResponseAPP_DTO([&](TResponseAPP_DTO *reply) {
        if (reply != nullptr)
            news = TakeNewsToShow(*reply, force);
    });
    // Without a reply nothing is shown and the read-marks stay where they were.
    if (!news.replyExists)
        return;
    if (!news.personalText.isEmpty())
        showPersonalBar(news.personalText, news.personalColour);
    if (!news.generalLine.isEmpty())
        addGeneralNewsLine(news.generalLine);
    // The marks are set only after both panels have been updated.
    GlobalNotifyOffsets = news.marks;
}

void TNewsPanels::showPersonalBar(const QString &text, const QColor &colour)
{
    QLabel *bar = m_controls.UserPersonalInfoPanel;
    bar->setText(text);
    // A style sheet colours the bar under every widget style; a palette colour did not show
    // inside the tool bar.
    bar->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: black; }").arg(colour.name()));
    m_controls.ShowPersonalInfoPanelItem->setChecked(true);
    m_controls.PersonalInfoBand->setVisible(true);
    bar->update();
}

void TNewsPanels::addGeneralNewsLine(const QString &line)
{
    QPlainTextEdit *memo = m_controls.NewsMemo;
    // The newest line goes on top. A line equal to the current first line is not inserted again,
    // so repeated show steps of the same news add nothing.
    if (memo->document()->isEmpty()) {
        memo->setPlainText(line);
    } else if (memo->document()->firstBlock().text() != line) {
        QTextCursor start(memo->document());
        start.movePosition(QTextCursor::Start);
        start.insertText(line + QLatin1Char('\n'));
    }
    // Keeps the newest line in view.
    memo->moveCursor(QTextCursor::Start);
    m_controls.ShowGeneralNewsPanelItem->setChecked(true);
    m_controls.GeneralNewsPanel->setVisible(true);
}

void TNewsPanels::CheckNewsItemClick()
{
    // Setting the phase to true makes the next tick flip it to false, and that tick shows the
    // answer of this request.
    m_newsTimerPhase = true;
    RequestNews();
}

void TNewsPanels::StartupNews()
{
    ShowNewsPanels(true);
    SetNewsTimer();
}

void TNewsPanels::ShowGeneralNewsList()
{
    if (ReplyExists())
        ShowNewsList(TTypeOfNews::tnGeneral, false, false);
}

void TNewsPanels::ShowPersonalNewsList()
{
    if (ReplyExists())
        ShowNewsList(TTypeOfNews::tnPersonal, false, false);
}

void TNewsPanels::UserPersonalInfoPanelClick()
{
    // Opening the list counts as having seen everything the reply announces.
    WithGlobalResponseAPP_DTO([](TResponseAPP_DTO *reply) {
        if (reply != nullptr)
            GlobalNotifyOffsets = {reply->general_info.last_id, reply->personal_info.last_id};
    });
    m_form.PostMessage(TMainForm::Message::PersonalNewsList);
}

bool TNewsPanels::eventFilter(QObject *watched, QEvent *event)
{
    if (IsLeftClick(event)) {
        if (watched == m_controls.NewsMemo->viewport())
            m_form.PostMessage(TMainForm::Message::GeneralNewsList);
        else if (watched == m_controls.UserPersonalInfoPanel)
            Guarded([this] { UserPersonalInfoPanelClick(); });
    }
    // The base filter decides the result, so the clicked widgets still get their events.
    return QObject::eventFilter(watched, event);
}

} // namespace zxf
