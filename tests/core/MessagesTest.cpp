/*
 * Checks that texts shown to the user get their control characters escaped, both from
 * PrintableMessage and on the way through ShowError and AskConfirm. LastTextSink keeps the last
 * text any sink method received. The test installs it with SetMessageSink, compares what arrived
 * with the expected escaped form, and removes it at the end.
 */
#include "core/Messages.h"

#include <gtest/gtest.h>

using namespace zxf;

namespace {

class LastTextSink final : public MessageSink
{
public:
    void show(Kind, const QString &text) override { last = text; }
    bool confirm(const QString &text, bool) override
    {
        last = text;
        return true;
    }
    int askTwoButtons(const QString &text, const QString &, const QString &, const QString &) override
    {
        last = text;
        return 1;
    }
    QString last;
};

// A message quoting outside input shows its control characters as "\xNN"; line breaks stay.
TEST(Messages, ControlCharactersAreNeverEchoed)
{
    struct Case
    {
        QString text;
        QString shown;
    };
    // ESC (0x1B) becomes \x1B and a lone CR becomes \x0D, while CRLF and LF pairs stay as they
    // are. 0x9B is escaped as well.
    const Case cases[] = {
        {QStringLiteral("Ошибка!\r\n(файл a.zfo370)\n"), QStringLiteral("Ошибка!\r\n(файл a.zfo370)\n")},
        {QStringLiteral("a\x1B[2Jb"), QStringLiteral("a\\x1B[2Jb")},
        {QStringLiteral("123\r456"), QStringLiteral("123\\x0D456")},
        {QStringLiteral("x\bz\ty\x7F"), QStringLiteral("x\\x08z\\x09y\\x7F")},
        {QString(QChar(0)) + QChar(0x9B) + QStringLiteral("31m"), QStringLiteral("\\x00\\x9B31m")},
        {QStringLiteral("\r"), QStringLiteral("\\x0D")},
    };
    LastTextSink sink;
    SetMessageSink(&sink);
    for (const Case &c : cases) {
        const std::string shown = c.shown.toStdString();
        EXPECT_EQ(PrintableMessage(c.text).toStdString(), shown);
        ShowError(c.text);
        EXPECT_EQ(sink.last.toStdString(), shown);
        AskConfirm(c.text);
        EXPECT_EQ(sink.last.toStdString(), shown);
    }
    // Resets the sink so later tests do not reach this local object after it is gone.
    SetMessageSink(nullptr);
}

} // namespace
