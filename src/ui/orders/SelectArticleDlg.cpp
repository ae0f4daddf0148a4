/*
 * Runs the article picker: one GroupTreeList drives both the group tree and the grid of table
 * rows. Execute binds the table, places the tree, fills the search-field combo, sorts by the index
 * field and puts the search text in, then hands control to the list's execute. Every text change
 * in the search edit moves to a matching row through locate and searchColumn. A click on a column
 * title goes through sortByField, which keeps the current row and selects that field in the combo.
 * The first window activation after Execute may replace the search text with the target's, and Up
 * and Down in the edit pass the focus to the grid.
 */
#include "ui/orders/SelectArticleDlg.h"
#include "ui_SelectArticleDlg.h"

#include "catalog/CatalogTable.h"
#include "core/Messages.h"
#include "ui/common/GridColumns.h"
#include "ui/common/Guarded.h"
#include "ui/orders/GroupTreeList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlRecord>

namespace zxf {

namespace {

// Builds a fixed two-level tree: one parent with code 200 holds the article groups in the listed
// order, and a second top node with code 1000 has no children. The list filters by these codes
// with GroupFilterRule::HundredOfParents.
QList<GroupNode> articleGroups()
{
    const std::pair<const char *, int> fittings[] = {
        {"Замок со средним ПР", 201},
        {"Замок с фиксированным ПР", 202},
        {"Пов. замок со средним ПР", 203},
        {"Пов. замок с фиксированным ПР", 204},
        {"Механизм штульповый", 205},
        {"Удлинитель / Промежуточная передача", 207},
        {"Концевой запор", 206},
        {"Шпингалет", 208},
        {"Угловой переключатель", 209},
        {"Ножницы", 210},
        {"Средний запор", 211},
        {"Средний прижим", 212},
        {"Петля оконная", 213},
        {"Декоративная накладка", 214},
        {"Ответная планка", 215},
        {"Подкладка", 216},
        {"Защелка балконная", 217},
        {"Блокиратор", 218},
        {"Подъемник створки", 219},
        {"Прочий аксессуар", 220},
        {"Ручки оконная", 221},
        {"Замок дверной", 222},
        {"Петля дверная", 223},
        {"Ручка дверная", 224},
        {"Доводчик дверной", 225},
        {"Аксессуар дверной", 226},
    };
    GroupNode fitting{QStringLiteral("Фурнитура"), 200, {}};
    for (const auto &[caption, code] : fittings)
        fitting.Children << GroupNode{QString::fromUtf8(caption), code, {}};
    return {fitting, GroupNode{QStringLiteral("Прочие материалы"), 1000, {}}};
}

// Shown in FilterName when no group filter is on, both at each Execute and whenever the list
// reports an empty caption.
const QString kNoFilter = QStringLiteral("Отключен");

} // namespace

TSelectArticleDlg::TSelectArticleDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TSelectArticleDlg>())
{
    m_ui->setupUi(this);
    // The second pane of the splitter takes all the extra space when the window grows.
    m_ui->Splitter->setStretchFactor(1, 1);
    m_list = new GroupTreeList(m_ui->TreeView, m_ui->Grid, articleGroups(), GroupFilterRule::HundredOfParents);
    connect(m_list, &GroupTreeList::chosen, this, &QDialog::accept);
    connect(m_list, &GroupTreeList::filterChanged, this, [this](const QString &caption) {
        m_ui->FilterName->setText(caption.isEmpty() ? kNoFilter : caption);
    });
    connect(m_ui->OkBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    // Each keystroke in the search edit runs locate, which moves to the first matching row of the
    // current search field.
    connect(m_ui->LookupEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { Guarded([&] { locate(text); }); });
    // The filter lets eventFilter hand the arrow keys over to the grid.
    m_ui->LookupEdit->installEventFilter(this);
    QHeaderView *header = m_ui->Grid->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    // A click on a column title sorts by that column's field, and sortByField also makes it the
    // search field.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        Guarded([&] { sortByField(FieldName(m_ui->Grid->model(), column)); });
    });
}

TSelectArticleDlg::~TSelectArticleDlg() = default;

bool TSelectArticleDlg::Execute(CatalogTable &table, const QString &keyField, const QString &caption,
                                int expandGroup, int selectGroup, const QModelIndex &target,
                                const QStringList &fields, const QString &searchText, const QString &indexField)
{
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // Every call starts from a cleared key and m_activated set to false, so the dialog can be
    // executed again and the target text is put in once per run.
    m_selectedKey.clear();
    m_target = target;
    m_keyField = keyField;
    m_activated = false;
    m_ui->FilterName->setText(kNoFilter);
    m_list->bind(table, keyField, fields);
    m_list->placeTree(expandGroup, selectGroup);
    // The search fields are filled before sorting because sortByField selects the combo entry
    // whose data is the upper-cased field name.
    fillSearchFields(fields);
    sortByField(indexField);
    // Setting the text emits textChanged, which searches at once in the freshly sorted table.
    m_ui->LookupEdit->setText(searchText);
    return m_list->execute(*this, target, m_selectedKey);
}

void TSelectArticleDlg::fillSearchFields(const QStringList &fields)
{
    // Each entry shows the field's label and keeps the upper-cased field name as its data, the
    // form that sortByField and searchColumn match against.
    m_ui->SearchFieldCombo->clear();
    for (const QString &field : fields)
        m_ui->SearchFieldCombo->addItem(DescribeField(m_list->table(), field).label, field.toUpper());
}

void TSelectArticleDlg::sortByField(const QString &field)
{
    CatalogTable *table = m_list->table();
    // With no bound table or an empty field name, the order stays as it is.
    if (!table || field.isEmpty())
        return;
    const int column = table->columnOf(field);
    // A column at or past the stored record's field count is computed, not stored, so it cannot be
    // sorted on; the user is told why and the order stays.
    if (column < 0 || column >= table->record().count()) {
        ShowErrorDetail(QStringLiteral("Не могу установить индекс по данному полю"),
                        QStringLiteral("Поле '%1' вычисляется и не хранится в таблице").arg(field));
        return;
    }
    const QString current = m_list->currentKey(); // the window stays on its row
    table->sort(column, Qt::AscendingOrder);
    if (!current.isEmpty())
        m_list->goToRow(m_list->findRow(m_list->columnOf(m_keyField), [&current](const QString &key) { return key == current; }));
    m_ui->Grid->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    // Example: sorting by "name" selects the entry whose data is "NAME". A field that is not among
    // the search fields leaves the combo unchanged.
    const int entry = m_ui->SearchFieldCombo->findData(field.toUpper());
    if (entry >= 0)
        m_ui->SearchFieldCombo->setCurrentIndex(entry);
}

int TSelectArticleDlg::searchColumn() const
{
    CatalogTable *table = m_list->table();
    if (!table)
        return -1;
    const QString field = m_ui->SearchFieldCombo->currentData().toString();
    // Grid columns are matched to the combo's field by name, ignoring case; the result is -1 when
    // none matches.
    for (int column = 0; column < table->columnCount(); ++column)
        if (FieldName(table, column).compare(field, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

void TSelectArticleDlg::locate(const QString &text)
{
    // Example: the text "пет" matches a value "Петля ...". The row that findRow returns first
    // becomes current.
    m_list->goToRow(m_list->findRow(searchColumn(), [&text](const QString &value) {
        return value.startsWith(text, Qt::CaseInsensitive);
    }));
}

bool TSelectArticleDlg::event(QEvent *event)
{
    // Only the first activation after Execute does this. Later activations keep whatever the user
    // has typed since.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        // Setting the target's text searches for it at once, replacing the search text Execute put
        // in.
        if (m_target.isValid())
            m_ui->LookupEdit->setText(m_target.data(Qt::EditRole).toString());
        m_ui->LookupEdit->setFocus();
    }
    return QDialog::event(event);
}

// The arrow keys in "Найти" go on in the grid.
bool TSelectArticleDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->LookupEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Up and Down move the focus to the grid and are consumed here, so the grid does not
        // receive that key press; other keys reach the edit.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            m_ui->Grid->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zxf
