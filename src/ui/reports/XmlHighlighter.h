#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace zxf {

// Colours the XML of a report template: tags, attribute names and values, comments, and the
// [fields] of the texts. Only the look; the template reader decides what is valid.
class TXmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit TXmlHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Rule
    {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    QList<Rule> m_rules;
    QTextCharFormat m_comment;
};

} // namespace zxf
