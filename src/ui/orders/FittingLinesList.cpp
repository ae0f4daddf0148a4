/*
 * Fills the fitting dialog's line list from a construction's two sashes and sums the line costs
 * into total. Each line row keeps its sash number and zero-based index in hidden item data, which
 * LineOfRow reads back to map a clicked row to a line. The separator row between the sashes holds
 * no such data. Prices and lengths are shown with the program's decimal separator.
 */
#include "ui/orders/FittingLinesList.h"

#include "catalog/CatalogLookups.h"
#include "core/DisplayFormat.h"
#include "engine/Construction.h"
#include "engine/FittingContext.h"

#include <QTreeWidget>

namespace zxf {

namespace {

// Both roles are stored on column 0 of each line row.
constexpr int kSashRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

enum Column { Number, ProdArticle, ProdArticle2, Length, Side, Quantity, Name, Price, Cost, Complect, Note };

// Fixed decimals with the program's decimal comma, without grouping.
QString withComma(QString text)
{
    // Replaces every dot; for example, 12.5 becomes 12,5 when the separator is a comma.
    return text.replace(QLatin1Char('.'), DecimalSeparator());
}

void addSashLines(QTreeWidget &list, const TzxfFlugel &sash, int sashNumber, const FittingContext &context,
                  Money &total)
{
    const auto &items = sash.Composition->Items;
    for (int i = 0; i < int(items.size()); ++i) {
        const TzxfFurnItem &item = items[std::size_t(i)];
        const ArticleInfo info = GetArticleInfo(context.catalog(), item.Article);
        // Price and cost come from the line's material entry, not from the article info.
        const TzxfMatListItem material = TzxfFlugel::MaterialLineOf(context, item);
        auto *row = new QTreeWidgetItem(&list);
        row->setData(0, kSashRole, sashNumber);
        row->setData(0, kIndexRole, i);
        // The shown numbering restarts at 1 for each sash, while the stored index starts at 0.
        row->setText(Number, QStringLiteral("%1.").arg(i + 1));
        row->setText(ProdArticle, info.ProdArticle);
        row->setText(ProdArticle2, info.ProdArticle2);
        // A length of exactly 0 leaves the cell empty. For example, 1250 shows as 1250,0 with a
        // comma separator.
        row->setText(Length, item.Length == 0 ? QString() : withComma(QString::number(item.Length, 'f', 1)));
        row->setText(Side, QString::number(item.SideNo));
        row->setText(Quantity, QString::number(item.Quantity));
        row->setText(Name, info.Name);
        row->setToolTip(Name, info.Name);
        row->setText(Price, CostText(material.Price));
        row->setText(Cost, CostText(material.Cost));
        row->setText(Complect, item.ComplectID);
        row->setText(Note, item.Note);
        for (int column : {Length, Side, Quantity, Price, Cost})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        total += material.Cost;
    }
}

} // namespace

QString CostText(const Money &amount)
{
    return withComma(amount.toString(4));
}

FittingLineRef LineOfRow(const QTreeWidgetItem *row)
{
    // A null row, or the separator row, which carries no sash data, yields a default reference.
    if (!row || !row->data(0, kSashRole).isValid())
        return {};
    return FittingLineRef{row->data(0, kSashRole).toInt(), row->data(0, kIndexRole).toInt()};
}

void FillFittingLines(QTreeWidget &list, const TzxfConstruction &position, const FittingContext &context,
                      Money &total)
{
    list.clear();
    // total is reset here, so the caller need not clear it first.
    total = Money();
    // A sash without a composition adds no lines.
    if (position.Sash1->Composition)
        addSashLines(list, *position.Sash1, 1, context, total);
    if (position.Sash2->Composition) {
        // The separator is added only before sash 2's lines, even when sash 1 produced none.
        new QTreeWidgetItem(&list); // the separator between the sashes
        addSashLines(list, *position.Sash2, 2, context, total);
    }
}

} // namespace zxf
