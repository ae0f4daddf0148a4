/*
 * Builds the XML order document in one pass. compose writes the declaration and the Order root,
 * then one Property element carrying the request's firm and order fields. It then opens an
 * ItemList that writeItem fills with one empty Item per material line, in the order given. The
 * text is built in a QString and returned as UTF-8 bytes.
 */
#include "exports/XmlOrderExportFormat.h"

#include "catalog/CatalogLookups.h"

#include <QFileInfo>
#include <QXmlStreamWriter>
#include <cmath>

namespace zxf {

namespace {

QString orCode(const QString &number, const QString &code)
{
    // An empty maker number is replaced by the line's article code; for example, code "A1" without
    // a second number gives Article2="A1".
    return number.isEmpty() ? code : number;
}

void writeItem(QXmlStreamWriter &xml, const TzxfMatListItem &line, const CatalogSnapshot &catalog)
{
    const QString &code = line.Code;
    // The attributes written next attach to this empty element until another element is started,
    // so they must follow it directly.
    xml.writeEmptyElement(QStringLiteral("Item"));
    xml.writeAttribute(QStringLiteral("Article"), orCode(GetProdArticle(catalog, code, 1, true), code));
    xml.writeAttribute(QStringLiteral("Article2"), orCode(GetProdArticle(catalog, code, 2, true), code));
    xml.writeAttribute(QStringLiteral("Article3"),
                       orCode(GetCatalogFieldValue(catalog, code, QStringLiteral("ProdArticle3"), true).toString(), code));
    xml.writeAttribute(QStringLiteral("Name"), GetArticleName(catalog, code));
    // rounded half away from zero
    xml.writeAttribute(QStringLiteral("Number"), QString::number(qint64(std::round(double(line.Quantity)))));
}

} // namespace

QString XmlOrderExportFormat::writeErrorFrame() const
{
    return QStringLiteral("Ошибка записи данных в файл экспорта XML %1!\r\n%2");
}

QByteArray XmlOrderExportFormat::compose(const ExportRequest &request, const TzxfMatList &materials,
                                         const CatalogSnapshot &catalog, const QString &fileName) const
{
    // Written to a string, the writer's declaration carries the version alone, as the
    // distributor's reader expects; the text is then stored as UTF-8.
    QString document;
    QXmlStreamWriter xml(&document);
    // Any indentation would put text between the elements, which the document must not have.
    xml.setAutoFormatting(false);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("Order"));
    xml.writeAttribute(QStringLiteral("Type"), QStringLiteral("XML Order File"));
    // Only the file's own name goes into the document, never its folder.
    xml.writeAttribute(QStringLiteral("FileName"), QFileInfo(fileName).fileName());
    xml.writeEmptyElement(QStringLiteral("Property"));
    xml.writeAttribute(QStringLiteral("CustomerID"), request.FirmID);
    xml.writeAttribute(QStringLiteral("Customer"), request.FirmName);
    xml.writeAttribute(QStringLiteral("No"), QString::number(request.OrderNo));
    xml.writeAttribute(QStringLiteral("OrderList"), request.OrderName);
    xml.writeAttribute(QStringLiteral("Comment"), request.Comment);
    xml.writeAttribute(QStringLiteral("Date"), request.OrderDate.toDateString());
    xml.writeStartElement(QStringLiteral("ItemList"));
    for (const TzxfMatListItem &line : materials)
        writeItem(xml, line, catalog);
    xml.writeEndElement();
    // The two end elements close ItemList and then Order.
    xml.writeEndElement();
    xml.writeEndDocument();
    return document.toUtf8();
}

} // namespace zxf
