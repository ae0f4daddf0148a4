/*
 * Turns the engine's explanation records into rows of a tree list for one sash. Each record is
 * filtered by sash number and, when asked, by being refused. It is then given its source label,
 * row key, element, outcome and reason, and refused rows are coloured.
 */
#include "ui/orders/ExplainList.h"

#include "engine/FittingExplanation.h"

#include <QTreeWidget>

namespace zxf {

namespace {

// The column order of the list; each row's texts below are given in this order.
enum Column { Source, Key, Element, Outcome, Reason };

// Which set or line the row belongs to, as a catalog author looks it up.
QString sourceOf(const ExplainRecord &r)
{
    switch (r.Pass) {
    case ExplainPass::SetRow: return QStringLiteral("Набор %1").arg(r.Complect);
    case ExplainPass::CompositePart: return QStringLiteral("Состав %1 (%2)").arg(r.Source, r.Complect);
    case ExplainPass::Striker: return QStringLiteral("Ответные планки к %1").arg(r.Source);
    case ExplainPass::Cover: return QStringLiteral("Накладки к %1").arg(r.Source);
    case ExplainPass::Accessory: return QStringLiteral("Аксессуары к %1").arg(r.Source);
    }
    // A pass not handled above shows the set name alone.
    return r.Complect;
}

QString outcomeOf(const ExplainRecord &r)
{
    // A refused row reads "Не взят" whatever its outcome. A kept row with no variants, or with
    // none matched, counts as taken but without an article.
    if (!r.Kept)
        return QStringLiteral("Не взят");
    if (r.Outcome == ArticleOutcome::NoVariants || r.Outcome == ArticleOutcome::NoneMatched)
        return QStringLiteral("Без артикула");
    return QStringLiteral("Взят");
}

} // namespace

int FillExplanation(QTreeWidget &list, const FittingExplanation &explanation, int sash, bool onlyRefused)
{
    list.clear();
    int shown = 0;
    for (const ExplainRecord &r : explanation.Records) {
        if (r.Sash != sash || (onlyRefused && r.Kept))
            continue;
        QString reason = r.Reason;
        // The cell shows the reason on one line, while the tooltip keeps its line breaks.
        reason.replace(QLatin1String("\r\n"), QLatin1String(" "));
        auto *row = new QTreeWidgetItem(&list, {sourceOf(r), QString::number(r.RowKey), r.Element, outcomeOf(r), reason});
        row->setToolTip(Reason, r.Reason);
        row->setTextAlignment(Key, Qt::AlignRight | Qt::AlignVCenter);
        if (!r.Kept)
            for (int column = Source; column <= Reason; ++column)
                row->setForeground(column, QColor(128, 0, 0));
        ++shown;
    }
    return shown;
}

} // namespace zxf
