#pragma once

#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QString>

class QAbstractItemModel;
class QTableView;

namespace zxf {

// Header roles a model may answer for its horizontal sections; models that do not fall back to
// the field name in the display role and to the width of the table's column.
enum GridHeaderRole {
    FieldNameRole = Qt::UserRole + 100,   // the field a column shows ("CatalogID")
    DisplayWidthRole = Qt::UserRole + 101 // its display width in characters
};

// One column of a grid: the field it shows, its width in characters and its title.
struct GridColumn
{
    QString field;
    int width = 10;
    QString title;
};

// What a grid shows of one field of a model: its column, display width and display label.
struct FieldDisplay
{
    int column = -1;
    int width = 10;
    QString label;
};

class CatalogTable;

// The catalog table a model shows, itself or through proxies that keep its columns; nullptr
// for other models.
CatalogTable *TableBehind(const QAbstractItemModel *model);

// The column of a field in a model (a catalog table, a proxy over one, or any model naming its
// fields in the header), -1 when it has none.
int FieldColumn(const QAbstractItemModel *model, const QString &field);
// The name of the field a column shows.
QString FieldName(const QAbstractItemModel *model, int column);
// The field's column with the display width and label the dataset gives it.
FieldDisplay DescribeField(const QAbstractItemModel *model, const QString &field);

// The pixel width of a column `chars` characters wide in the view's font.
int CharsToPixels(const QWidget *view, int chars);

// A horizontal header whose titles are set by the grid rather than taken from the shared model.
class TitledHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit TitledHeaderView(QWidget *parent = nullptr);
    void setTitle(int logicalIndex, const QString &title);
    QString title(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;

private:
    QHash<int, QString> m_titles;
};

// Shows exactly the given columns of the view's model, in the given order, with their widths
// (never narrower than the title) and titles (centred), in rows one line of text high. A field the model lacks is left out. Returns the model columns in
// display order.
QList<int> ApplyGridColumns(QTableView *view, const QList<GridColumn> &columns);

} // namespace zxf
