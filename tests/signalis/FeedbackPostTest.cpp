// Posting a user's question or update request as the library's windows will: the service
// instance sends the record in its own form to the "sendmessage" endpoint.
#include "NewsService.h"

#include "signalis/FeedbackRules.h"
#include "signalis/Signalis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

TEST(FeedbackPostTest, QuestionGoesToSendMessageInTheLibraryForm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // NO_PROXY keeps requests to the local service away from any proxy configured in the
    // environment.
    qputenv("NO_PROXY", "127.0.0.1");
    NewsService service(dir.path());
    TSignalis signalis(service.listUrl(), 10000, false);

    TInfoDTO item;
    item.text = QStringLiteral("<p>Новый каталог</p>");
    const FeedbackFields fields{QStringLiteral("Окна"), QStringLiteral("Иван"), QStringLiteral("375291234567"),
                                QStringLiteral("ivan@okna.by"), QStringLiteral("Когда будет?")};
    // An empty result from CheckQuestion means no field has a problem. Only then is the record
    // built with WithQuestion and posted, and PostFeedback returns true when the post succeeds.
    ASSERT_FALSE(CheckQuestion(fields).has_value());
    EXPECT_TRUE(PostFeedback(signalis, WithQuestion(TRequestDTO(), fields, item)));
    EXPECT_EQ(signalis.GetRequestDTO()->feedback.typefeedback, TTypeOfFeedBack::tfQuestion);

    // The service records each post with its path and body. The body is parsed back to check the
    // feedback part: the news text has lost its tags and gained three dots, and the question
    // arrives unchanged.
    const QJsonObject post = service.posts().value(0);
    EXPECT_EQ(post.value(QStringLiteral("path")).toString(), QStringLiteral("/api/sendmessage"));
    const QJsonObject feedback = QJsonDocument::fromJson(post.value(QStringLiteral("body")).toString().toUtf8())
                                     .object()
                                     .value(QStringLiteral("feedback"))
                                     .toObject();
    EXPECT_EQ(feedback.value(QStringLiteral("typefeedback")).toString(), QStringLiteral("tfQuestion"));
    EXPECT_EQ(feedback.value(QStringLiteral("news")).toString(), QStringLiteral("Новый каталог..."));
    EXPECT_EQ(feedback.value(QStringLiteral("question")).toString(), QStringLiteral("Когда будет?"));

    // A rule with mode error makes the service answer later posts with an error, so PostFeedback
    // returns false for the update request.
    service.setControl({{QStringLiteral("rules"),
                         QJsonArray{QJsonObject{{QStringLiteral("mode"), QStringLiteral("error")}}}}});
    EXPECT_FALSE(PostFeedback(signalis, WithUpdateRequest(TRequestDTO(), fields)));
}

} // namespace
