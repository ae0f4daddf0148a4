/*
 * Colours XML one text block at a time. Four regular-expression rules run in order, and each match
 * calls setFormat, so a later rule overwrites an earlier one where they overlap. A comment pass
 * runs last and covers everything before it. The block state records whether a block ends inside
 * an open comment, and the next block reads that state to start its comment at column 0.
 */
#include "ui/reports/XmlHighlighter.h"

namespace zxf {

namespace {

// Bold is optional, so tags can be set apart from the other colours.
QTextCharFormat coloured(const QColor &colour, bool bold = false)
{
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

// InComment means the block ended after a "<!--" with no closing "-->".
enum BlockState { Plain = 0, InComment = 1 };

} // namespace

TXmlHighlighter::TXmlHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    // later rules paint over earlier ones: a value's brackets are not a field
    m_rules = {
        {QRegularExpression(QStringLiteral("\\[[^\\[\\]]*\\]")), coloured(QColor(0x8a, 0x3f, 0x00))},
        {QRegularExpression(QStringLiteral("</?[A-Za-z_][\\w.-]*|/?>|<\\?xml|\\?>")), coloured(QColor(0x20, 0x4a, 0x87), true)},
        {QRegularExpression(QStringLiteral("[A-Za-z_][\\w.-]*(?=\\s*=\\s*[\"'])")), coloured(QColor(0x5c, 0x35, 0x66))},
        {QRegularExpression(QStringLiteral("\"[^\"]*\"|'[^']*'(?=[\\s/>?])")), coloured(QColor(0x4e, 0x9a, 0x06))},
    };
    m_comment = coloured(Qt::gray);
    m_comment.setFontItalic(true);
}

void TXmlHighlighter::highlightBlock(const QString &text)
{
    for (const Rule &rule : std::as_const(m_rules)) {
        for (auto match = rule.pattern.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            setFormat(int(found.capturedStart()), int(found.capturedLength()), rule.format);
        }
    }
    // comments, which may run over several lines, cover everything inside them
    setCurrentBlockState(Plain);
    // Example: "a <!-- b" ends InComment, so the next block "c --> d" starts at 0, finds end 2,
    // and colours columns 0 to 4 before searching again from 5.
    qsizetype start = previousBlockState() == InComment ? 0 : text.indexOf(QLatin1String("<!--"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("-->"), start);
        if (end < 0) {
            setCurrentBlockState(InComment);
            setFormat(int(start), int(text.size() - start), m_comment);
            break;
        }
        // The +3 takes in the three characters of "-->".
        setFormat(int(start), int(end + 3 - start), m_comment);
        start = text.indexOf(QLatin1String("<!--"), end + 3);
    }
}

} // namespace zxf
