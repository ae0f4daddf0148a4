#pragma once

#include <QPlainTextEdit>

namespace zxf {

// The text of a report template: monospace, line numbers in a margin on the left, and one line
// that can be marked as the line of an error (red background).
class TTemplateEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TTemplateEdit(QWidget *parent = nullptr);

    // Lines count from 1; 0 clears the mark. The mark moves with the text typed above it.
    void markErrorLine(int line);
    int markedLine() const;
    // Puts the cursor at the start of the line and shows it.
    void goToLine(int line);

    int lineNumberWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class LineNumberMargin;
    void paintLineNumbers(QPaintEvent *event);
    void updateMargin(const QRect &rect, int dy);

    QWidget *m_margin;
};

} // namespace zxf
