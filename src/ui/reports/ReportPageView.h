#pragma once

#include "reports/ReportDocument.h"

#include <QImage>
#include <QWidget>

namespace zxf {

// One page of a laid-out report on a grey desk, at a zoom factor (1 is the page's real size at
// the screen's resolution). The painted page is kept until the page or the zoom changes.
class ReportPageView : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPageView(QWidget *parent = nullptr);

    void setPage(const ReportPage *page, double zoom);
    double zoom() const { return m_zoom; }
    // The widget size that shows the page at zoom, with the desk around it.
    QSize sizeFor(const QSizeF &pageMm, double zoom) const;
    static constexpr int Desk = 12; // pixels around the page

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double dotsPerMm(double zoom) const;

    const ReportPage *m_page = nullptr;
    double m_zoom = 1;
    QImage m_cache;
};

} // namespace zxf
