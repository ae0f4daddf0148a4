/*
 * Maps field names to model columns and lays out grid columns from them. FieldColumn and FieldName
 * look, in order, at the FieldNameRole header data, the CatalogTable found behind any proxies, and
 * the displayed header text. DescribeField derives a display width in characters and a label from
 * DisplayWidthRole or from the table's field definitions. TitledHeaderView keeps titles per
 * logical column that override the model's, and ApplyGridColumns uses it to order, title, size and
 * hide a view's columns.
 */
#include "ui/common/GridColumns.h"

#include "catalog/CatalogTable.h"

#include <QAbstractProxyModel>
#include <QSqlRecord>
#include <QStyleOptionHeader>
#include <QTableView>

namespace zxf {

namespace {

// One label entry, matched by table name and field name together.
struct FieldLabel
{
    const char *table;
    const char *field;
    const char *label;
};

// The display labels the data module gives the catalog's fields; the others show their names.
const FieldLabel kLabels[] = {
    {"Currency", "Name", "Валюта"},
    {"Catalog", "ID", "Код"},
    {"Catalog", "Article", "Артикул"},
    {"Catalog", "ProdArticle", "Артикул производителя #1"},
    {"Catalog", "ProdArticle2", "Артикул производителя #2"},
    {"Catalog", "ProdArticle3", "Артикул производителя #3"},
    {"Catalog", "Name", "Наименование"},
    {"Catalog", "Unit", "Ед.изм."},
    {"Catalog", "Price", "Цена"},
    {"FrnComp", "Name", "Наименование"},
    {"FrnComp", "SymmetricID", "Симметричный комплект"},
    {"FrnComp", "MultiSysID", "МС код замены"},
    {"FrnItem", "Name", "Наименование"},
    {"FrnSet", "Item", "Элемент"},
    {"FrnArt", "CatalogID", "Артикул по каталогу"},
    {"FrnAbd", "Color", "Цвет"},
};

// Width in characters for a field of a table that has no definition for that field.
constexpr int kLookupWidth = 20;

int typeWidth(const FieldDef &field)
{
    // Widths in characters: an Alpha field is as wide as its declared size, numbers and dates use
    // fixed widths, and any other value falls through to 10.
    switch (field.type) {
    case FieldType::Alpha: return field.size;
    case FieldType::Short: return 6;
    case FieldType::Long:
    case FieldType::AutoInc: return 11;
    case FieldType::Date: return 10;
    case FieldType::Bcd:
    case FieldType::Money: return 12;
    }
    return 10;
}

QString fieldLabel(const QString &table, const QString &field)
{
    // A linear scan by table and field; an unmatched pair keeps the field's own name as its label.
    for (const FieldLabel &known : kLabels)
        if (table == QLatin1String(known.table) && field == QLatin1String(known.field))
            return QString::fromUtf8(known.label);
    return field;
}

int headerColumn(const QAbstractItemModel *model, const QString &field, int role)
{
    // The first column whose header text for the role equals the field, or -1 if none does.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal, role).toString() == field)
            return c;
    return -1;
}

const CatalogTable *underlyingTable(const QAbstractItemModel *model) { return TableBehind(model); }

// A title is never cut off by a narrow column, also when the header shows it in bold.
int titleWidth(const QHeaderView *header, const QString &title)
{
    QFont bold = header->font();
    bold.setBold(true);
    // The bold width of the title, plus the style's header margin on both sides, plus 8 pixels.
    return QFontMetrics(bold).horizontalAdvance(title) + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
}

} // namespace

CatalogTable *TableBehind(const QAbstractItemModel *model)
{
    // Follows sourceModel through any chain of proxies until a CatalogTable turns up; a model that
    // is neither a table nor a proxy ends the walk with null, and so does a null model.
    while (model) {
        if (auto *table = qobject_cast<const CatalogTable *>(model))
            return const_cast<CatalogTable *>(table); // the models a view holds are not const
        auto *proxy = qobject_cast<const QAbstractProxyModel *>(model);
        model = proxy ? proxy->sourceModel() : nullptr;
    }
    return nullptr;
}

int FieldColumn(const QAbstractItemModel *model, const QString &field)
{
    if (!model)
        return -1;
    // Lookup order: the column's FieldNameRole header, then the table's own column of that name,
    // then the displayed header text; a null model gives -1.
    if (const int named = headerColumn(model, field, FieldNameRole); named >= 0)
        return named;
    if (const CatalogTable *table = underlyingTable(model))
        if (const int column = table->columnOf(field); column >= 0)
            return column;
    return headerColumn(model, field, Qt::DisplayRole);
}

QString FieldName(const QAbstractItemModel *model, int column)
{
    // The reverse lookup, in the same order; the record check keeps a column beyond the table's
    // fields from reaching fieldName.
    if (const QVariant named = model->headerData(column, Qt::Horizontal, FieldNameRole); named.isValid())
        return named.toString();
    if (const CatalogTable *table = underlyingTable(model); table && column < table->record().count())
        return table->record().fieldName(column);
    return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

FieldDisplay DescribeField(const QAbstractItemModel *model, const QString &field)
{
    FieldDisplay display;
    display.column = FieldColumn(model, field);
    // The label starts as the field name, and that is all an unknown field gets, with column -1.
    display.label = field;
    if (display.column < 0)
        return display;
    // A model that gives DisplayWidthRole decides both the width and the label through its header.
    if (const QVariant width = model->headerData(display.column, Qt::Horizontal, DisplayWidthRole); width.isValid()) {
        display.width = width.toInt();
        display.label = model->headerData(display.column, Qt::Horizontal, Qt::DisplayRole).toString();
        return display;
    }
    const CatalogTable *table = underlyingTable(model);
    const FieldDef *def = table ? table->tableDef().field(field) : nullptr;
    // Otherwise the table's field definition gives the width and label. A table without that field
    // gets kLookupWidth, and with no table at all the width is left as FieldDisplay starts it.
    if (def) {
        display.width = typeWidth(*def);
        display.label = fieldLabel(table->tableDef().name, field);
    } else if (table) {
        display.width = kLookupWidth;
    }
    return display;
}

int CharsToPixels(const QWidget *view, int chars)
{
    // With 10 characters, an average width of 7 pixels and a space of 4 pixels: 10 × 7 + 2 × 4 =
    // 78 pixels.
    return chars * view->fontMetrics().averageCharWidth() + 2 * view->fontMetrics().horizontalAdvance(QLatin1Char(' '));
}

TitledHeaderView::TitledHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setDefaultAlignment(Qt::AlignCenter);
    setSectionsClickable(true);
    setHighlightSections(true);
}

void TitledHeaderView::setTitle(int logicalIndex, const QString &title)
{
    // Inserting replaces an earlier title of the column, and the update repaints the header with
    // the new one.
    m_titles.insert(logicalIndex, title);
    viewport()->update();
}

QString TitledHeaderView::title(int logicalIndex) const
{
    // A column without its own title shows the model's header text, and nothing when there is no
    // model.
    return m_titles.contains(logicalIndex) ? m_titles.value(logicalIndex)
                                           : model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString()
                                                     : QString();
}

void TitledHeaderView::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Only the painted text changes; everything else in the option comes from the base.
    if (m_titles.contains(logicalIndex))
        option->text = m_titles.value(logicalIndex);
}

QList<int> ApplyGridColumns(QTableView *view, const QList<GridColumn> &columns)
{
    // A view without a TitledHeaderView gets one, so titles can be set per column.
    auto *header = qobject_cast<TitledHeaderView *>(view->horizontalHeader());
    if (!header) {
        header = new TitledHeaderView(view);
        view->setHorizontalHeader(header);
    }
    const QAbstractItemModel *model = view->model();
    QList<int> shown;
    for (const GridColumn &column : columns) {
        const int logical = FieldColumn(model, column.field);
        // Unknown fields and repeats are skipped. For Name, Price, Name, with Name at column 6 and
        // Price at 8, shown becomes [6, 8], with column 6 moved to place 0 and column 8 to place
        // 1.
        if (logical < 0 || shown.contains(logical))
            continue;
        header->moveSection(header->visualIndex(logical), static_cast<int>(shown.size()));
        header->setTitle(logical, column.title);
        // The width is the larger of the column's character width and its bold title.
        header->resizeSection(logical, std::max(CharsToPixels(view, column.width), titleWidth(header, column.title)));
        shown << logical;
    }
    const int count = model ? model->columnCount() : 0;
    // Every column not listed is hidden; without a model nothing is shown, and the returned list
    // holds the shown logical columns in display order.
    for (int c = 0; c < count; ++c)
        header->setSectionHidden(c, !shown.contains(c));
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6); // one line of text a row
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return shown;
}

} // namespace zxf
