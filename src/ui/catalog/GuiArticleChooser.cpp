/*
 * Lets the user pick one of several article variants by showing only their rows of the article
 * table in the lookup window, each code beside its catalog name. A proxy adds the name column from
 * a hash built from the variants, and a filter made of each variant's three key fields limits the
 * table to those rows. After the window closes, the remembered ID, CatalogID and Key of the
 * current row are matched back to a variant index. One function-local instance serves the whole
 * run.
 */
#include "ui/catalog/GuiArticleChooser.h"

#include "catalog/CatalogRows.h"
#include "catalog/DM.h"
#include "ui/catalog/DBLookup2Dlg.h"
#include "ui/common/LookupColumnProxy.h"

#include <QApplication>

namespace zxf {

namespace {

// Display width of the catalog name beside the article code.
constexpr int kNameWidth = 50;

// The variants' rows of the table: its key is ID, CatalogID, Key.
QString variantsFilter(const CatalogTable &table, std::span<const ArticleVariant> variants)
{
    // Builds one parenthesised condition per variant and joins them with OR. For two variants the
    // filter reads "(…) OR (…)". Values go through the table's SqlLiteral and names through
    // QuoteName.
    QStringList rows;
    for (const ArticleVariant &variant : variants)
        rows << QStringLiteral("(%1 = %2 AND %3 = %4 AND %5 = %6)")
                    .arg(QuoteName(QStringLiteral("ID")), table.SqlLiteral(variant.Row->ID),
                         QuoteName(QStringLiteral("CatalogID")), table.SqlLiteral(variant.Row->CatalogID),
                         QuoteName(QStringLiteral("Key")), table.SqlLiteral(variant.Row->Key));
    return rows.join(QLatin1String(" OR "));
}

} // namespace

int TGuiArticleChooser::Choose(const QString &caption, const QString &text, std::span<const ArticleVariant> variants)
{
    TDM *dm = DM();
    // Returns 0, the first variant, when there is no data module, the table is closed, or there
    // are fewer than two variants to choose from.
    if (!dm || !dm->T_FrnArt->isActive() || variants.size() < 2)
        return 0;
    CatalogTable &table = *dm->T_FrnArt;

    // If a code repeats among the variants, the last variant's catalog name wins.
    QHash<QString, QString> names; // article code -> catalog name
    for (const ArticleVariant &variant : variants)
        names.insert(variant.Row->CatalogID, variant.CatalogName());
    const int codeColumn = table.columnOf(QStringLiteral("CatalogID"));
    // The lambda holds the hash by reference, so names must outlive withNames; both are locals of
    // this call.
    LookupColumnProxy withNames(QStringLiteral("CatalogNameLookup"), QStringLiteral("Наименование"), kNameWidth,
                                [&names, codeColumn](const QAbstractItemModel &source, int row) -> QVariant {
                                    return names.value(source.index(row, codeColumn).data().toString());
                                });
    withNames.setSourceModel(&table);

    TDBLookup2Dlg dialog(m_parent ? m_parent : QApplication::activeWindow());
    // The result is ignored, so Cancel also takes the current row. The empty target means nothing
    // is written back.
    dialog.Execute(&withNames, QStringLiteral("CatalogID"), {QStringLiteral("CatalogID"), QStringLiteral("CatalogNameLookup")},
                   QModelIndex(), variantsFilter(table, variants), caption, text);

    const QString id = dialog.chosenValue(QStringLiteral("ID")).toString();
    const QString code = dialog.chosenValue(QStringLiteral("CatalogID")).toString();
    const int key = dialog.chosenValue(QStringLiteral("Key")).toInt();
    // All three key fields must match. If nothing matches, for example when no row was current,
    // the first variant (0) is returned.
    for (size_t i = 0; i < variants.size(); ++i)
        if (variants[i].Row->ID == id && variants[i].Row->CatalogID == code && variants[i].Row->Key == key)
            return static_cast<int>(i);
    return 0;
}

ArticleChooser *GuiArticleChooser()
{
    // Built on first use without a parent window, so dialogs open over the active window.
    static TGuiArticleChooser chooser;
    return &chooser;
}

} // namespace zxf
