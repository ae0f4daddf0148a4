/*
 * Routes every message box and question through one process-wide sink, escaping control characters
 * in the text first. Until SetMessageSink installs another sink, a stderr sink prints each text
 * and answers every question with OK or the first button. The installed sink is not owned, so it
 * must stay alive while it is installed.
 */
#include "Messages.h"

#include <QTextStream>

namespace zxf {

namespace {

// Without a window system every box goes to stderr and every question takes its first answer.
class StderrSink final : public MessageSink
{
public:
    void show(Kind, const QString &text) override
    {
        QTextStream err(stderr);
        err << text << Qt::endl;
    }
    bool confirm(const QString &text, bool) override
    {
        show(Kind::Plain, text);
        return true;
    }
    int askTwoButtons(const QString &text, const QString &, const QString &, const QString &) override
    {
        show(Kind::Plain, text);
        return 1;
    }
};

StderrSink g_defaultSink;
MessageSink *g_sink = nullptr;

} // namespace

QString PrintableMessage(const QString &text)
{
    QString printable;
    printable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR counts as a line break only when an LF follows it. A lone CR, which would return
        // the cursor and let later text overwrite earlier text, is escaped as "\x0D".
        const bool crBeforeLf = c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        const bool lineBreak = c == QLatin1Char('\n') || crBeforeLf;
        // For example, ESC (27) becomes "\x" followed by 27 in two hexadecimal digits,
        // upper-cased: "\x1B".
        if (c.category() == QChar::Other_Control && !lineBreak)
            printable += QStringLiteral("\\x") + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            printable += c;
    }
    return printable;
}

void SetMessageSink(MessageSink *sink) { g_sink = sink; }

MessageSink &CurrentMessageSink() { return g_sink ? *g_sink : g_defaultSink; }

void ShowWarning(const QString &text) { CurrentMessageSink().show(MessageSink::Kind::Warning, PrintableMessage(text)); }
void ShowError(const QString &text) { CurrentMessageSink().show(MessageSink::Kind::Error, PrintableMessage(text)); }
void ShowErrorDetail(const QString &text, const QString &detail)
{
    // The CR LF added here survives the escaping in ShowError, while any control characters inside
    // the detail are escaped like those in the text.
    ShowError(text + QStringLiteral("\r\n[") + detail + QLatin1Char(']'));
}
void ShowInfo(const QString &text) { CurrentMessageSink().show(MessageSink::Kind::Info, PrintableMessage(text)); }
void ShowPlainMessage(const QString &text) { CurrentMessageSink().show(MessageSink::Kind::Plain, PrintableMessage(text)); }
bool AskConfirm(const QString &text) { return CurrentMessageSink().confirm(PrintableMessage(text), false); }
bool AskOkAbort(const QString &text) { return CurrentMessageSink().confirm(PrintableMessage(text), true); }
int AskTwoButtons(const QString &text, const QString &caption1, const QString &caption2, const QString &title)
{
    return CurrentMessageSink().askTwoButtons(PrintableMessage(text), caption1, caption2, title);
}

} // namespace zxf
