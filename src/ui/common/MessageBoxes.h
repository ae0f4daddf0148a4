#pragma once

#include "core/Messages.h"

#include <QList>
#include <QString>

namespace zxf {

// The program's message boxes: real dialogs with the box type, buttons and sound fixed per
// operation, installed as the process-wide message sink at start. Each box shows the normal
// arrow while it is up and puts a wait cursor back afterwards.
//
// Tests never click a box: with testing on, every box is recorded instead of shown, and each
// question takes the next queued answer (OK / the first button when none is queued).
class DialogMessageSink final : public MessageSink
{
public:
    enum class Answer { Ok, Cancel, Abort, Button1, Button2, Closed, Yes, No };
    struct Box
    {
        Kind kind;
        QString text;
    };

    void show(Kind kind, const QString &text) override;
    bool confirm(const QString &text, bool abortButton) override;
    int askTwoButtons(const QString &text, const QString &caption1, const QString &caption2,
                      const QString &title) override;

    // A question with the buttons Yes, No and Cancel (a document's "save before closing?"):
    // Yes, No or Cancel. Tests take the next answer, Yes when none is queued.
    static Answer askYesNoCancel(const QString &text);

    static void setTesting(bool on);
    static bool testing();
    static void setNextAnswer(Answer answer);
    // The boxes shown (recorded) since the last call, oldest first.
    static QList<Box> takeBoxes();

    // "\r\n" line breaks of the system's texts as a box shows them.
    static QString displayText(const QString &text);
};

} // namespace zxf
