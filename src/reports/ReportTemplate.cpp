/*
 * Answers questions about a template once it has been read: which group and nesting level a band
 * type belongs to, how a type's name is spelled, where the page's printable area lies, and which
 * object has a given name. The reader's band-order check combines the level test with the header,
 * data and footer tests. The names match the spellings the reader accepts in a band's type
 * attribute.
 */
#include "reports/ReportTemplate.h"

namespace zxf {

int ReportBandLevel(ReportBandType type)
{
    switch (type) {
    case ReportBandType::MasterHeader:
    case ReportBandType::MasterData:
    case ReportBandType::MasterFooter: return 0;
    case ReportBandType::DetailHeader:
    case ReportBandType::DetailData:
    case ReportBandType::DetailFooter: return 1;
    case ReportBandType::SubdetailHeader:
    case ReportBandType::SubdetailData:
    case ReportBandType::SubdetailFooter: return 2;
    // Report title, page header, page footer and summary stand outside the master-detail nesting.
    default: return -1;
    }
}

bool IsReportDataBand(ReportBandType type)
{
    return type == ReportBandType::MasterData || type == ReportBandType::DetailData
           || type == ReportBandType::SubdetailData;
}

bool IsReportHeaderBand(ReportBandType type)
{
    return type == ReportBandType::MasterHeader || type == ReportBandType::DetailHeader
           || type == ReportBandType::SubdetailHeader;
}

bool IsReportFooterBand(ReportBandType type)
{
    return type == ReportBandType::MasterFooter || type == ReportBandType::DetailFooter
           || type == ReportBandType::SubdetailFooter;
}

QString ReportBandTypeName(ReportBandType type)
{
    switch (type) {
    case ReportBandType::ReportTitle: return QStringLiteral("ReportTitle");
    case ReportBandType::PageHeader: return QStringLiteral("PageHeader");
    case ReportBandType::MasterHeader: return QStringLiteral("MasterHeader");
    case ReportBandType::MasterData: return QStringLiteral("MasterData");
    case ReportBandType::MasterFooter: return QStringLiteral("MasterFooter");
    case ReportBandType::DetailHeader: return QStringLiteral("DetailHeader");
    case ReportBandType::DetailData: return QStringLiteral("DetailData");
    case ReportBandType::DetailFooter: return QStringLiteral("DetailFooter");
    case ReportBandType::SubdetailHeader: return QStringLiteral("SubdetailHeader");
    case ReportBandType::SubdetailData: return QStringLiteral("SubdetailData");
    case ReportBandType::SubdetailFooter: return QStringLiteral("SubdetailFooter");
    case ReportBandType::ReportSummary: return QStringLiteral("ReportSummary");
    case ReportBandType::PageFooter: return QStringLiteral("PageFooter");
    }
    // Reached only for a value outside the enumerators, which gives an empty name.
    return {};
}

QSizeF ReportPageSetup::sheetSize() const
{
    // For instance, an A4 size of 210 by 297 in landscape gives a sheet 297 wide and 210 high.
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

QRectF ReportPageSetup::bodyRect() const
{
    // With the default A4 portrait sheet and margins of 15, 10, 10 and 10, this is the rectangle
    // at (15, 10), 185 wide and 277 high.
    return QRectF(QPointF(0, 0), sheetSize()).marginsRemoved(margins);
}

const ReportObject *ReportTemplate::findObject(const QString &name) const
{
    // The match ignores case and bands are searched in file order, so of two objects with the same
    // name the first wins. The pointer stays valid only while the bands and their object vectors
    // are left unchanged.
    for (const ReportBand &band : bands)
        for (const ReportObject &object : band.objects)
            if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                return &object;
    return nullptr;
}

} // namespace zxf
