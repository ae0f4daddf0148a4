#include "signalis/HtmlView.h"

#include "signalis/OpenAddress.h"

#include <QImage>
#include <QScrollBar>
#include <QtMath>

namespace zxf {

QVariant TFragmentDocument::loadResource(int type, const QUrl & /*name*/)
{
    // An empty resource of the asked kind, which the document keeps. A picture must not be null:
    // for a null one the image handler reads the named file itself.
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QString();
}

THtmlView::THtmlView(QWidget *parent) : QTextBrowser(parent)
{
    setDocument(new TFragmentDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { OpenAddress(url.toString()); });
}

void THtmlView::setFragment(const QString &html)
{
    m_fragment = html;
    setHtml(html);
    fitHeight();
}

void THtmlView::fitToContent(int initialHeight)
{
    m_fitToContent = true;
    m_initialHeight = initialHeight;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitHeight();
}

int THtmlView::contentHeight() const
{
    return qCeil(document()->size().height()) + 2 * frameWidth();
}


void THtmlView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    fitHeight();
}

void THtmlView::fitHeight()
{
    if (!m_fitToContent)
        return;
    // The document is laid out at the viewport's width; only the height follows from it, so
    // fitting never changes the width it was computed for.
    document()->setTextWidth(viewport()->width());
    const int wanted = std::max(m_initialHeight, contentHeight());
    if (height() != wanted)
        setFixedHeight(wanted);
}

} // namespace zxf
