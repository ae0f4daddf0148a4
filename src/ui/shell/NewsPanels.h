#pragma once

#include <QColor>
#include <QObject>

class QAction;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class QWidget;

namespace zxf {

class TMainForm;

// The main window's news: the general news line at the bottom (GeneralNewsPanel with its memo
// NewsMemo), the personal-message bar under the tool bars (UserPersonalInfoPanel in its band),
// Timer1 alternating between asking the service and showing what the last answer brought, the
// command "Запросить последние новости..." and the read-marks. Everything here runs on the
// user-interface thread; the current reply is read and changed under the lock that the
// library's completion handler takes as well, and never while the library is called.
class TNewsPanels : public QObject
{
    Q_OBJECT
public:
    // The main window's controls this part drives.
    struct Controls
    {
        QTimer *Timer1 = nullptr;
        QWidget *GeneralNewsPanel = nullptr;
        QPlainTextEdit *NewsMemo = nullptr;
        QToolBar *PersonalInfoBand = nullptr; // the band that holds UserPersonalInfoPanel
        QLabel *UserPersonalInfoPanel = nullptr;
        QAction *ShowGeneralNewsPanelItem = nullptr;
        QAction *ShowPersonalInfoPanelItem = nullptr;
        QAction *CheckNewsItem = nullptr;
    };

    static inline const QColor ImportantColor{0, 255, 0};
    static inline const QColor MessageColor{166, 202, 240}; // sky blue

    TNewsPanels(TMainForm &form, const Controls &controls);

    bool NewsTimerPhase() const { return m_newsTimerPhase; }

    // A tick of Timer1: ask the service and show its answer one period later, in turn.
    void Timer1Timer();
    // Starts a news check on a library thread and arms the timer.
    void RequestNews();
    // The timer period follows the current reply; a running timer with that period goes on.
    void SetNewsTimer();
    // Shows what the current reply brings that is new (with force, the newest general news
    // even when it is not new) and moves the read-marks to it.
    void ShowNewsPanels(bool force);
    // "Запросить последние новости...": asks at once; the next tick shows the answer.
    void CheckNewsItemClick();

    // The window's posted messages: the start-up news, and the lists of general news and of
    // personal messages (shown by the library).
    void StartupNews();
    void ShowGeneralNewsList();
    void ShowPersonalNewsList();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UserPersonalInfoPanelClick();
    void showPersonalBar(const QString &text, const QColor &colour);
    void addGeneralNewsLine(const QString &line);

    TMainForm &m_form;
    Controls m_controls;
    bool m_newsTimerPhase = false;
};

} // namespace zxf
