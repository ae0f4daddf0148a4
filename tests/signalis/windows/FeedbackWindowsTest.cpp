// The question and update-request windows: their checks with the user's boxes and focus, the
// post to "sendmessage" and what the user is told.
#include "WindowsFixture.h"

#include "signalis/QuestionRequestFormDlg.h"
#include "signalis/UpdateRequestFormDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace zxf;

namespace {

// Compared exactly, including both line-break characters. Both windows show this text after a post
// that went through.
const QString SentText = QStringLiteral("Ваш запрос отправлен!\n\rС Вами свяжутся в ближайшее время.");
// Each refusal text names the one field that stopped the send. A case expects exactly one box, so
// only the first failing check is reported.
const QString Organisation = QStringLiteral("Необходимо заполнить поле \"Наименование организации\"");
const QString Contact = QStringLiteral("Необходимо заполнить поле \"Контактное лицо\"");
const QString Phone = QStringLiteral("Необходимо заполнить поле \"Номер телефона\"");
const QString Mail = QStringLiteral("Необходимо заполнить поле \"E-mail\"");
// Shown for a non-empty address that fails the format check; Mail is shown for an empty one
// instead.
const QString BadMail = QStringLiteral("Пожалуйста, введите корректный email адрес");
const QString NoQuestion = QStringLiteral("Необходимо заполнить поле \"Вопрос\"");

// What a user types into the window, field by field.
struct Typed
{
    // The defaults pass every check of both windows, so each case spoils just the field it tests.
    // The phone is digits only because the phone field drops anything else.
    QString customer = QStringLiteral("ООО «Окна»");
    QString name = QStringLiteral("Иван Петров");
    QString phone = QStringLiteral("375291234567");
    QString email = QStringLiteral("ivan@okna.by");
    QString question = QStringLiteral("Когда будет каталог?");
};

// Fails the current test when no child of that object name exists. ASSERT_NE only returns from
// this void helper, so Fill goes on with the next field. An empty text types nothing, which leaves
// the field blank for the required-field cases.
void TypeInto(QWidget *dialog, const char *name, const QString &text)
{
    QWidget *field = dialog->findChild<QWidget *>(QLatin1String(name));
    ASSERT_NE(field, nullptr) << name;
    if (!text.isEmpty())
        TypeText(field, text);
}

// The question is typed only when the window has a child named Memo, so the same helper fits a
// window without that field.
void Fill(QWidget *dialog, const Typed &typed)
{
    TypeInto(dialog, "CustomerEdit", typed.customer);
    TypeInto(dialog, "NameEdit", typed.name);
    TypeInto(dialog, "PhoneEdit", typed.phone);
    TypeInto(dialog, "EMailEdit", typed.email);
    if (dialog->findChild<QWidget *>(QStringLiteral("Memo")))
        TypeInto(dialog, "Memo", typed.question);
}

// The outcome of one attempt to send: the boxes, where the focus went, whether the window
// stayed open.
struct Attempt
{
    // Texts of the message boxes answered during the attempt, in order; empty when none opened.
    QStringList boxes;
    // Object name of the window's focus widget right after the send click returned; empty when no
    // widget had focus.
    QString focus;
    // True when the window was still visible after the click, which is how a refused send shows.
    bool stayedOpen = false;
    // Taken before anything is typed, to check where the window puts the focus when it opens.
    QString focusOnOpen;
};

// Fills the window that opens, presses the send button, answers the box and closes the window
// when the send left it open.
Attempt SendFrom(const char *windowClass, const Typed &typed, const std::function<void()> &open)
{
    Attempt attempt;
    // The answer is armed before open() because Execute runs the window modally: open() returns
    // only after the window closes, and this lambda runs from the timer inside that modal loop.
    WhenModalOpens(windowClass, [&](QWidget *dialog) {
        // The window's own focus: the application's follows only once the window is active.
        attempt.focusOnOpen = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        Fill(dialog, typed);
        // Armed before the click because the box opens during the click handler, and the click
        // returns only after the box is answered.
        WhenBoxOpens(&attempt.boxes);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnUpdate")), Qt::LeftButton);
        // Read after the box closed, so it shows where the window moved the focus for the refused
        // field.
        attempt.focus = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        attempt.stayedOpen = dialog->isVisible();
        // A refused send leaves the window open, and closing it ends the modal run so open() can
        // return. A send that posted, whether it worked or failed, has already closed it.
        if (attempt.stayedOpen)
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    // Blocks until the window closes. attempt is captured by reference, which holds because the
    // lambda has run by the time this returns.
    open();
    return attempt;
}

class FeedbackWindowsTest : public WindowsTest
{
protected:
    // Opens the question window for item, an empty TInfoDTO by default.
    Attempt askQuestion(const Typed &typed, const TInfoDTO &item = TInfoDTO())
    {
        return SendFrom("zxf::TQuestionRequestFormDlg", typed,
                        [&] { TQuestionRequestFormDlg().Execute(m_signalis, item); });
    }
    Attempt requestUpdate(const Typed &typed)
    {
        // make_shared copy-constructs the instance's current request record, so the window gets
        // its own const snapshot to work on.
        auto record = std::make_shared<const TRequestDTO>(*m_signalis->GetRequestDTO());
        return SendFrom("zxf::TUpdateRequestFormDlg", typed,
                        [&] { TUpdateRequestFormDlg().Execute(m_signalis, QStringLiteral("3.81.6.0"), record); });
    }
    // The feedback object of the index-th body posted to /api/sendmessage. A missing post, key or
    // non-object reads as an empty object, so an absent post fails the comparisons rather than
    // crashing.
    QJsonObject sentFeedback(int index = 0) const
    {
        return postedBodies(QStringLiteral("/api/sendmessage")).value(index).value(QStringLiteral("feedback")).toObject();
    }
};

// One refused send. change spoils the default Typed, box is the single expected message, and focus
// is the object name that must hold focus afterwards.
struct RefusalCase
{
    const char *name;
    std::function<void(Typed &)> change;
    QString box;
    const char *focus;
};

TEST_F(FeedbackWindowsTest, QuestionRefusedWithTheFirstMissingOrWrongField)
{
    // The order follows the window's checks. OrganisationBeforeMail clears two fields and expects
    // only the organisation message. OneLetterDomain shows that a one-letter last part after the
    // dot is refused.
    const RefusalCase cases[] = {
        {"NoOrganisation", [](Typed &t) { t.customer.clear(); }, Organisation, "CustomerEdit"},
        {"NoContact", [](Typed &t) { t.name.clear(); }, Contact, "NameEdit"},
        {"NoPhone", [](Typed &t) { t.phone.clear(); }, Phone, "PhoneEdit"},
        {"NoMail", [](Typed &t) { t.email.clear(); }, Mail, "EMailEdit"},
        {"OneLetterDomain", [](Typed &t) { t.email = QStringLiteral("ivan@okna.b"); }, BadMail, "EMailEdit"},
        {"NoAtSign", [](Typed &t) { t.email = QStringLiteral("ivan.okna.by"); }, BadMail, "EMailEdit"},
        {"NoQuestion", [](Typed &t) { t.question.clear(); }, NoQuestion, "Memo"},
        {"OrganisationBeforeMail", [](Typed &t) { t.customer.clear(), t.email.clear(); }, Organisation, "CustomerEdit"},
    };
    // Gives the instance a current reply with one general item before any window opens.
    receive(ReplyWith(QStringLiteral("general_info"), {Item(4)}));
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        Typed typed;
        c.change(typed);
        const Attempt attempt = askQuestion(typed);
        // Every case opens with the organisation field focused, whichever field is wrong.
        EXPECT_EQ(attempt.focusOnOpen, QStringLiteral("CustomerEdit"));
        EXPECT_EQ(attempt.boxes, QStringList{c.box});
        EXPECT_EQ(attempt.focus, QLatin1String(c.focus));
        EXPECT_TRUE(attempt.stayedOpen);
    }
    // No refused case may reach the service.
    EXPECT_TRUE(postedBodies(QStringLiteral("/api/sendmessage")).isEmpty());
}

TEST_F(FeedbackWindowsTest, QuestionSentWithTheNewsItRefersTo)
{
    receive(ReplyWith(QStringLiteral("general_info"), {Item(4)}));
    TInfoDTO item;
    item.Id = 4;
    // The news field carries this text without its markup and with "..." appended:
    // "<p><b>X</b></p>" is sent as "X...".
    item.text = QStringLiteral("<p><b>Новые петли для тяжёлых створок 2024 г.!</b></p>");
    const Attempt attempt = askQuestion(Typed(), item);
    EXPECT_EQ(attempt.boxes, QStringList{SentText});
    EXPECT_FALSE(attempt.stayedOpen);

    const QJsonObject feedback = sentFeedback();
    EXPECT_EQ(feedback.value(QStringLiteral("typefeedback")).toString(), QStringLiteral("tfQuestion"));
    EXPECT_EQ(feedback.value(QStringLiteral("customer")).toString(), QStringLiteral("ООО «Окна»"));
    EXPECT_EQ(feedback.value(QStringLiteral("name")).toString(), QStringLiteral("Иван Петров"));
    EXPECT_EQ(feedback.value(QStringLiteral("phone")).toString(), QStringLiteral("375291234567"));
    EXPECT_EQ(feedback.value(QStringLiteral("email")).toString(), QStringLiteral("ivan@okna.by"));
    EXPECT_EQ(feedback.value(QStringLiteral("news")).toString(),
              QStringLiteral("Новые петли для тяжёлых створок 2024 г.!..."));
    EXPECT_EQ(feedback.value(QStringLiteral("question")).toString(), QStringLiteral("Когда будет каталог?"));
    // The typed organisation goes into feedback.customer. reg_data.customer keeps the registered
    // name from the instance's record instead.
    const QJsonObject sent = postedBodies(QStringLiteral("/api/sendmessage")).value(0);
    EXPECT_EQ(sent.value(QStringLiteral("reg_data")).toObject().value(QStringLiteral("customer")).toString(),
              QStringLiteral("ZXF: Окна-Сервис"))
        << "the instance's current record carries the question";
}

TEST_F(FeedbackWindowsTest, FailedPostsAreReportedAndCloseTheWindow)
{
    receive(ReplyWith(QStringLiteral("general_info"), {Item(4)}));
    // A rule with mode error makes the service fail the posts, so both windows take their failure
    // path.
    m_service->setControl({{QStringLiteral("rules"),
                            QJsonArray{QJsonObject{{QStringLiteral("mode"), QStringLiteral("error")}}}}});
    // A failed post is reported in one box and closes the window, unlike a refusal. Each window's
    // failure text is compared exactly as that window shows it.
    Attempt question = askQuestion(Typed());
    EXPECT_EQ(question.boxes, QStringList{QStringLiteral("Ошибка отравки заявки")});
    EXPECT_FALSE(question.stayedOpen);
    Attempt update = requestUpdate(Typed());
    EXPECT_EQ(update.boxes, QStringList{QStringLiteral("Ошибка отправки заявки")});
    EXPECT_FALSE(update.stayedOpen);
}

TEST_F(FeedbackWindowsTest, UpdateRequestNeedsNoMailButAValidOne)
{
    // An empty general list is enough, since the update request refers to no news item.
    receive(ReplyWith(QStringLiteral("general_info"), {}));
    Typed badMail;
    // An address with no dot after the at sign is refused, even though an empty address is
    // accepted.
    badMail.email = QStringLiteral("ivan@okna");
    const Attempt refused = requestUpdate(badMail);
    EXPECT_EQ(refused.boxes, QStringList{BadMail});
    EXPECT_EQ(refused.focus, QStringLiteral("EMailEdit"));
    EXPECT_TRUE(refused.stayedOpen);

    Typed noMail;
    // An empty address passes the update window's checks; the post then carries an empty email and
    // an empty question.
    noMail.email.clear();
    const Attempt sent = requestUpdate(noMail);
    EXPECT_EQ(sent.boxes, QStringList{SentText});
    const QJsonObject feedback = sentFeedback();
    EXPECT_EQ(feedback.value(QStringLiteral("typefeedback")).toString(), QStringLiteral("tfUpdate"));
    EXPECT_EQ(feedback.value(QStringLiteral("email")).toString(), QString());
    EXPECT_EQ(feedback.value(QStringLiteral("question")).toString(), QString());
    // Only the second attempt posted; the refused one sent nothing.
    EXPECT_EQ(postedBodies(QStringLiteral("/api/sendmessage")).size(), 1);
}

TEST_F(FeedbackWindowsTest, PhoneTakesDigitsAndTheQuestionItsLimitWithACount)
{
    // Built without Execute, so its controls are tested directly with no modal loop.
    TQuestionRequestFormDlg dialog;
    auto *phone = dialog.findChild<QLineEdit *>(QStringLiteral("PhoneEdit"));
    auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    auto *count = dialog.findChild<QLabel *>(QStringLiteral("Label6"));
    EXPECT_EQ(phone->placeholderText(), QStringLiteral("375ххххххххх"));
    // Non-digit keys are dropped: "+375 (29) abc 123" leaves only "37529123".
    TypeText(phone, QStringLiteral("+375 (29) abc 123"));
    EXPECT_EQ(phone->text(), QStringLiteral("37529123"));

    // The label counts the question's characters against its limit of 255.
    EXPECT_EQ(count->text(), QStringLiteral("Вопрос (0/255) *"));
    TypeText(memo, QStringLiteral("Когда?"));
    EXPECT_EQ(count->text(), QStringLiteral("Вопрос (6/255) *"));
    // Inserting 300 characters after the 6 already typed cuts the text to 255 characters, and the
    // count shows the limit reached.
    memo->insertPlainText(QString(300, u'ж'));
    EXPECT_EQ(memo->toPlainText().size(), 255);
    EXPECT_EQ(count->text(), QStringLiteral("Вопрос (255/255) *"));
}

// The post runs off the event loop: the service lets the question through only once the
// event loop has run while it held it (without that the post would time out and fail).
TEST_F(FeedbackWindowsTest, SlowServiceDoesNotFreezeTheEventLoop)
{
    receive(ReplyWith(QStringLiteral("general_info"), {Item(4)}));
    // A hold rule named gate makes the service keep the request until release is called with that
    // name.
    m_service->setControl({{QStringLiteral("rules"), QJsonArray{QJsonObject{{QStringLiteral("hold"), QStringLiteral("gate")}}}}});
    bool released = false;
    QTimer ticker;
    // Runs on the event loop. If the send blocked that loop, the ticker would never fire, released
    // would stay false and the held post would time out.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!released && !postedBodies(QStringLiteral("/api/sendmessage")).isEmpty()) {
            m_service->release(QStringLiteral("gate"));
            released = true;
        }
    });
    // Polls every 20 ms for the held post to appear.
    ticker.start(20);
    const Attempt attempt = askQuestion(Typed());
    EXPECT_TRUE(released);
    EXPECT_EQ(attempt.boxes, QStringList{SentText});
}

} // namespace
