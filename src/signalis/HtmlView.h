#pragma once

#include <QTextBrowser>
#include <QTextDocument>

namespace zxf {

// A document of HTML from the service: it loads nothing the HTML names (no files, no
// network). A fragment may name any file, a private picture or a device that never ends.
class TFragmentDocument : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// The HTML view of the news cards and the update offer: shows an HTML fragment read-only.
// Nothing the fragment names is loaded (no files, no network), and a link opens in the
// desktop's default handler. A view that fits its content takes the height of the laid-out
// fragment at its current width, never less than its initial height, so a card grows with its
// text; otherwise the view scrolls.
class THtmlView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit THtmlView(QWidget *parent = nullptr);

    // Keeps the fragment and shows it.
    void setFragment(const QString &html);
    const QString &fragment() const { return m_fragment; }

    // From now on the view is as tall as its content, at least initialHeight pixels.
    void fitToContent(int initialHeight);
    // Height of the laid-out fragment plus the frame, in pixels.
    int contentHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();

    QString m_fragment;
    bool m_fitToContent = false;
    int m_initialHeight = 100;
};

} // namespace zxf
