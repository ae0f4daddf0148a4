/*
 * Provides a monospace plain-text editor with a line-number margin and a single highlighted error
 * line. LineNumberMargin is a child widget that takes its width from lineNumberWidth and hands its
 * painting back to the editor. The editor keeps a left viewport margin of that width, places the
 * margin widget in resizeEvent, and scrolls or repaints it on each updateRequest. The error mark
 * exists only as the editor's extra selection: markedLine reads it back, and paintLineNumbers
 * tints the matching number.
 */
#include "ui/reports/TemplateEdit.h"

#include "ui/reports/XmlHighlighter.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

namespace zxf {

namespace {

const QColor ErrorLineColor(255, 190, 190);

} // namespace

class LineNumberMargin : public QWidget
{
public:
    explicit LineNumberMargin(TTemplateEdit *edit) : QWidget(edit), m_edit(edit) {}

    QSize sizeHint() const override { return QSize(m_edit->lineNumberWidth(), 0); }

protected:
    void paintEvent(QPaintEvent *event) override { m_edit->paintLineNumbers(event); }

private:
    TTemplateEdit *m_edit;
};

TTemplateEdit::TTemplateEdit(QWidget *parent) : QPlainTextEdit(parent), m_margin(new LineNumberMargin(this))
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The tab stop is two space widths, so a tab lines up with two-space indentation in the
    // fixed-width font.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2);
    // The margin widens when the digit count grows, for example when block 1000 appears after 999.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(lineNumberWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, &TTemplateEdit::updateMargin);
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
    // The highlighter is built on the document, which becomes its Qt parent, so the pointer is not
    // kept.
    new TXmlHighlighter(document());
}

int TTemplateEdit::lineNumberWidth() const
{
    // At least three digits are always reserved: 57 lines give 3, and 1234 lines give 4, so the
    // width is 8 plus four widths of '9'.
    const int digits = std::max(3, int(QString::number(blockCount()).size()));
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void TTemplateEdit::markErrorLine(int line)
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(ErrorLineColor);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks << mark;
    }
    setExtraSelections(marks);
}

int TTemplateEdit::markedLine() const
{
    const auto marks = extraSelections();
    // Only the first extra selection counts, and its cursor follows its block through edits; with
    // no selection the result is 0.
    return marks.isEmpty() ? 0 : marks.first().cursor.blockNumber() + 1;
}

void TTemplateEdit::goToLine(int line)
{
    // Numbers out of range, including 0, leave the cursor and focus as they are.
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    setTextCursor(QTextCursor(block));
    centerCursor();
    setFocus(Qt::OtherFocusReason);
}

void TTemplateEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The margin covers the left strip of the contents rect, which the viewport margin keeps free
    // of text.
    m_margin->setGeometry(area.left(), area.top(), lineNumberWidth(), area.height());
}

void TTemplateEdit::updateMargin(const QRect &rect, int dy)
{
    // A nonzero dy means the text scrolled, so the margin scrolls by the same amount; otherwise
    // only the strip at rect's height is repainted.
    if (dy)
        m_margin->scroll(0, dy);
    else
        m_margin->update(0, rect.y(), m_margin->width(), rect.height());
}

void TTemplateEdit::paintLineNumbers(QPaintEvent *event)
{
    QPainter painter(m_margin);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int marked = markedLine();
    QTextBlock block = firstVisibleBlock();
    // This is the top of the first visible block in viewport coordinates, which are the same as
    // the margin's coordinates.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        // Blocks that are hidden or above the exposed rect get no number, but top still moves past
        // them.
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int number = block.blockNumber() + 1;
            // The marked number gets the same background as its text line.
            if (number == marked)
                painter.fillRect(0, top, m_margin->width(), lineHeight, ErrorLineColor);
            // Numbers are right-aligned with 4 pixels of space before the text area.
            painter.drawText(0, top, m_margin->width() - 4, lineHeight, Qt::AlignRight, QString::number(number));
        }
        block = block.next();
        top = bottom;
    }
}

} // namespace zxf
