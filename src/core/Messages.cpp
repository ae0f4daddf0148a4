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

void SetMessageSink(MessageSink *sink) { g_sink = sink; }

MessageSink &CurrentMessageSink() { return g_sink ? *g_sink : g_defaultSink; }

void ShowWarning(const QString &text) { CurrentMessageSink().show(MessageSink::Kind::Warning, text); }
void ShowError(const QString &text) { CurrentMessageSink().show(MessageSink::Kind::Error, text); }
void ShowErrorDetail(const QString &text, const QString &detail)
{
    ShowError(text + QStringLiteral("\r\n[") + detail + QLatin1Char(']'));
}
void ShowInfo(const QString &text) { CurrentMessageSink().show(MessageSink::Kind::Info, text); }
void ShowPlainMessage(const QString &text) { CurrentMessageSink().show(MessageSink::Kind::Plain, text); }
bool AskConfirm(const QString &text) { return CurrentMessageSink().confirm(text, false); }
bool AskOkAbort(const QString &text) { return CurrentMessageSink().confirm(text, true); }
int AskTwoButtons(const QString &text, const QString &caption1, const QString &caption2, const QString &title)
{
    return CurrentMessageSink().askTwoButtons(text, caption1, caption2, title);
}

} // namespace zxf
