/*
 * Tests the feedback window rules: e-mail validation, the news text quoted with a question, the
 * field checks for update requests and questions, and how WithQuestion and WithUpdateRequest fill
 * a request record. A check returns an optional problem that names the first failing field and
 * carries a message; an empty optional means the fields pass. The fill helpers start from a
 * session record and replace only its feedback part.
 */
#include "signalis/FeedbackRules.h"

#include <gtest/gtest.h>

using namespace zxf;

namespace {

// An address needs a top-level domain of at least two letters. Quoted local parts and bracketed IP
// addresses are accepted, and blanks are refused. The rule must match the entire text, so a
// trailing newline fails.
TEST(EmailRuleTest, TableOfAddresses)
{
    struct Case
    {
        const char *email;
        bool valid;
    };
    const Case cases[] = {
        {"ivan@okna.by", true},
        {"ivan.petrov@mail.okna.com", true},
        {"\"ivan petrov\"@okna.by", true},
        {"ivan@[192.168.0.1]", true},
        {"ivan@okna.b", false},   // one-letter top-level domain
        {"ivan.okna.by", false},  // no at sign
        {"ivan@okna", false},
        {"iv an@okna.by", false},
        {"ivan@okna.by\n", false}, // the whole text must match
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidEmail(QString::fromUtf8(c.email)), c.valid) << c.email;
}

// QuestionNewsText strips tags before it measures. The 40 visible characters of the tagged text
// survive whole, while 150 letters are cut to 100. Three dots are appended in both cases, whether
// or not anything was cut. RemoveHTMLTags drops everything from < to >, even an empty <>.
TEST(QuestionNewsTextTest, TagsRemovedBeforeCuttingToAHundredCharacters)
{
    const QString forty = QStringLiteral("Новые петли для тяжёлых створок 2024 г.!");
    // This guards the premise that the sample is shorter than the 100-character limit.
    ASSERT_EQ(forty.size(), 40);
    TInfoDTO item;
    item.text = QStringLiteral("<p><b>") + forty + QStringLiteral("</b></p>");
    EXPECT_EQ(QuestionNewsText(item), forty + QStringLiteral("..."));
    item.text = QStringLiteral("<i>") + QString(150, u'ж') + QStringLiteral("</i>");
    EXPECT_EQ(QuestionNewsText(item), QString(100, u'ж') + QStringLiteral("..."));
    EXPECT_EQ(RemoveHTMLTags(QStringLiteral("a <br/>b<>c")), QStringLiteral("a bc"));
}

// The expected result of each check for one set of fields: no value means the check passes;
// otherwise, the field it must report.
struct CheckCase
{
    const char *name;
    FeedbackFields fields;
    std::optional<FeedbackField> updateProblem;
    std::optional<FeedbackField> questionProblem;
};

// Both checks report the first problem in the window order customer, name, phone, e-mail,
// question. Clearing customer and name together shows that customer wins. An update request needs
// neither an e-mail nor a question, but a filled e-mail must still be valid; a question needs
// both.
TEST(FeedbackChecksTest, FirstFailingFieldInWindowOrder)
{
    const FeedbackFields full{QStringLiteral("Окна"), QStringLiteral("Иван"), QStringLiteral("375291234567"),
                              QStringLiteral("ivan@okna.by"), QStringLiteral("Когда?")};
    // The lambda with copies the complete fields and applies one change, so each row differs from
    // full only where its lambda writes.
    auto with = [&](auto change) {
        FeedbackFields f = full;
        change(f);
        return f;
    };
    const CheckCase cases[] = {
        {"complete", full, std::nullopt, std::nullopt},
        {"no organisation", with([](FeedbackFields &f) { f.customer.clear(); f.name.clear(); }),
         FeedbackField::Customer, FeedbackField::Customer},
        {"no contact", with([](FeedbackFields &f) { f.name.clear(); }), FeedbackField::Name, FeedbackField::Name},
        {"no phone", with([](FeedbackFields &f) { f.phone.clear(); }), FeedbackField::Phone, FeedbackField::Phone},
        {"no e-mail", with([](FeedbackFields &f) { f.email.clear(); }), std::nullopt, FeedbackField::Email},
        {"bad e-mail", with([](FeedbackFields &f) { f.email = QStringLiteral("ivan@okna.b"); }),
         FeedbackField::Email, FeedbackField::Email},
        {"no question", with([](FeedbackFields &f) { f.question.clear(); }), std::nullopt, FeedbackField::Question},
    };
    for (const CheckCase &c : cases) {
        const auto update = CheckUpdateRequest(c.fields);
        const auto question = CheckQuestion(c.fields);
        // Only the reported field is compared here; the messages are checked below.
        EXPECT_EQ(update ? std::optional(update->field) : std::nullopt, c.updateProblem) << c.name;
        EXPECT_EQ(question ? std::optional(question->field) : std::nullopt, c.questionProblem) << c.name;
    }
    // A missing field gives a message with the field's window label. An e-mail that is present but
    // invalid gives a separate message asking for a correct address.
    EXPECT_EQ(CheckQuestion(with([](FeedbackFields &f) { f.email.clear(); }))->message,
              QStringLiteral("Необходимо заполнить поле \"E-mail\""));
    EXPECT_EQ(CheckUpdateRequest(with([](FeedbackFields &f) { f.name.clear(); }))->message,
              QStringLiteral("Необходимо заполнить поле \"Контактное лицо\""));
    EXPECT_EQ(CheckUpdateRequest(with([](FeedbackFields &f) { f.email = QStringLiteral("x"); }))->message,
              QStringLiteral("Пожалуйста, введите корректный email адрес"));
}

// WithQuestion keeps reg_data and current_event from the session record and rebuilds the feedback
// part. The old question is replaced, the news text is stripped of tags and given three dots, and
// the emoji outside code page 1251 does not survive. WithUpdateRequest sets tfUpdate and copies
// the customer, but leaves question and news empty even though the fields hold a question.
TEST(FeedbackFillTest, QuestionCarriesTheNewsTextAndKeepsTheSessionPart)
{
    TRequestDTO session;
    session.reg_data.sessionid = QStringLiteral("42");
    session.current_event = TTypeOfRequestEvent::teOpenSession;
    session.feedback.Question = QStringLiteral("старое");
    TInfoDTO item;
    item.text = QStringLiteral("<b>Каталог</b>");
    const FeedbackFields fields{QStringLiteral("Окна"), QStringLiteral("Иван"), QStringLiteral("375"),
                                QStringLiteral("ivan@okna.by"), QStringLiteral("Когда? 😀")};
    const TRequestDTO question = WithQuestion(session, fields, item);
    EXPECT_EQ(question.reg_data, session.reg_data);
    EXPECT_EQ(question.current_event, TTypeOfRequestEvent::teOpenSession);
    EXPECT_EQ(question.feedback.typefeedback, TTypeOfFeedBack::tfQuestion);
    EXPECT_EQ(question.feedback.News, QStringLiteral("Каталог..."));
    EXPECT_FALSE(question.feedback.Question.contains(QStringLiteral("😀"))); // not in code page 1251

    const TRequestDTO update = WithUpdateRequest(session, fields);
    EXPECT_EQ(update.feedback.typefeedback, TTypeOfFeedBack::tfUpdate);
    EXPECT_EQ(update.feedback.Customer, QStringLiteral("Окна"));
    EXPECT_TRUE(update.feedback.Question.isEmpty());
    EXPECT_TRUE(update.feedback.News.isEmpty());
}

} // namespace
