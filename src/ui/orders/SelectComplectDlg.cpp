/*
 * Runs the picker for fitting sets: a tree of set groups beside a grid of table rows, both driven
 * by one GroupTreeList that narrows the rows by the chosen group and hands back the chosen key.
 * Execute binds the table on each call, places the tree and then leaves control to the list's
 * execute.
 */
#include "ui/orders/SelectComplectDlg.h"
#include "ui_SelectComplectDlg.h"

#include "ui/orders/GroupTreeList.h"

namespace zxf {

namespace {

// One root without a group code covers all sets, and its children carry the listed codes in the
// order given.
QList<GroupNode> complectGroups()
{
    const std::pair<const char *, int> groups[] = {
        {"Комплект оконный", 10},    {"Комплект дверной", 11},  {"Комплект универсальный", 12},
        {"Петля оконная", 20},       {"Петля дверная", 21},     {"Петля универсальная", 22},
        {"Ручка оконная", 30},       {"Ручка дверная", 31},     {"Ручка универсальная", 32},
        {"Замок оконный", 40},       {"Замок дверной", 41},     {"Замок универсальный", 42},
        {"Цилиндр", 43},             {"Доводчик", 50},          {"Фрамужный механизм", 60},
        {"Прочее", 70},
    };
    GroupNode all{QStringLiteral("Все комплекты"), std::nullopt, {}};
    for (const auto &[caption, code] : groups)
        all.Children << GroupNode{QString::fromUtf8(caption), code, {}};
    return {all};
}

} // namespace

TSelectComplectDlg::TSelectComplectDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TSelectComplectDlg>())
{
    m_ui->setupUi(this);
    m_ui->Splitter->setStretchFactor(1, 1);
    // The list is built once per dialog and gets a table on each Execute through bind.
    m_list = new GroupTreeList(m_ui->TreeView, m_ui->Grid, complectGroups(), GroupFilterRule::OwnGroup);
    connect(m_list, &GroupTreeList::chosen, this, &QDialog::accept);
    connect(m_ui->OkBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

TSelectComplectDlg::~TSelectComplectDlg() = default;

bool TSelectComplectDlg::Execute(CatalogTable &table, const QString &keyField, const QString &caption,
                                 int expandGroup, int selectGroup, const QModelIndex &target,
                                 const QStringList &fields)
{
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // Cleared first, so a run that picks nothing leaves no key from an earlier run.
    m_selectedKey.clear();
    m_list->bind(table, keyField, fields);
    m_list->placeTree(expandGroup, selectGroup);
    m_ui->Grid->setFocus(); // the tree would take its first node as current with the focus
    return m_list->execute(*this, target, m_selectedKey);
}

} // namespace zxf
