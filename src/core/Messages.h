#pragma once

#include <QString>

namespace zxf {

// The message boxes of the program. The lower layers call the free functions below; the GUI
// installs a sink that shows real dialogs, the command-line tool one that writes to stderr and
// answers every question with its policy. Box kinds, buttons and results are fixed per function.
class MessageSink
{
public:
    virtual ~MessageSink() = default;

    enum class Kind { Warning, Error, Info, Plain };
    virtual void show(Kind kind, const QString &text) = 0;
    // OK/Cancel (abortButton false) or OK/Abort (true); true when OK was chosen.
    virtual bool confirm(const QString &text, bool abortButton) = 0;
    // Two buttons with the given captions; 1 or 2 for the button, 0 when closed otherwise.
    virtual int askTwoButtons(const QString &text, const QString &caption1, const QString &caption2,
                              const QString &title) = 0;
};

// The text with every control character but the line breaks (LF, and CR before LF) written as
// "\xNN" (ESC as "\x1B"): a message quoting outside input, a file name or a value read from a
// file, can then neither drive a terminal nor rub out what was written before it. Every box
// goes through it, and so does every error the command-line tool prints.
QString PrintableMessage(const QString &text);

// Installs the process-wide sink (not owned); nullptr restores the default stderr sink, which
// writes every box and answers questions with "OK" / the first button.
void SetMessageSink(MessageSink *sink);
MessageSink &CurrentMessageSink();

void ShowWarning(const QString &text);
void ShowError(const QString &text);
void ShowErrorDetail(const QString &text, const QString &detail);
void ShowInfo(const QString &text);
void ShowPlainMessage(const QString &text);
bool AskConfirm(const QString &text);
bool AskOkAbort(const QString &text);
int AskTwoButtons(const QString &text, const QString &caption1, const QString &caption2,
                  const QString &title);

} // namespace zxf
