/*
 * Shows the fitting options as a two-column tree. There is one fixed bold top-level item per
 * component, in section order, and under it each option line gets a child holding a combo box of
 * its values. m_rows mirrors those children in section order, and lines() and valueEditor read
 * from it. Every rebuild goes through removeSection and addLine, then updateExpansion and
 * chainEditors. A user's pick in any combo box emits valueChosen.
 */
#include "ui/orders/OptionInspector.h"

#include <QComboBox>
#include <QHeaderView>
#include <algorithm>

namespace zxf {

namespace {

// Indexed by section. The constructor makes one top-level item per caption in this order, so
// topLevelItem(section) is that section's item.
const char *const kSectionCaptions[FittingComponentCount] = {
    "Свойства комплекта", "Свойства ручки",      "Свойства петель",       "Свойства замка",
    "Свойства цилиндра",  "Свойства доводчика", "Свойства шпингалетов",
};

} // namespace

TOptionInspector::TOptionInspector(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Свойство"), QStringLiteral("Значение")});
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->resizeSection(0, 190); // the rest for the values
    header()->setStretchLastSection(true);
    setIndentation(12);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    for (const char *caption : kSectionCaptions) {
        auto *section = new QTreeWidgetItem(this, {QString::fromUtf8(caption)});
        section->setFirstColumnSpanned(true);
        QFont bold = font();
        bold.setBold(true);
        section->setFont(0, bold);
    }
    // All sections start collapsed, since none has lines yet.
    updateExpansion();
}

void TOptionInspector::setLines(const std::vector<OptionLine> &lines)
{
    for (int section = 0; section < FittingComponentCount; ++section)
        removeSection(section);
    for (const OptionLine &line : lines)
        addLine(line);
    updateExpansion();
    chainEditors();
}

void TOptionInspector::setSectionLines(int section, const std::vector<OptionLine> &lines)
{
    removeSection(section);
    for (const OptionLine &line : lines)
        if (line.Section == section)
            addLine(line);
    updateExpansion();
    chainEditors();
}

std::vector<OptionLine> TOptionInspector::lines() const
{
    std::vector<OptionLine> lines;
    for (const Row &row : m_rows) {
        // Current is read from the combo box, so it holds what the user picked, not the value
        // first set.
        lines.push_back(row.line);
        lines.back().Current = row.editor->currentIndex();
    }
    return lines;
}

QComboBox *TOptionInspector::valueEditor(int section, int group) const
{
    for (const Row &row : m_rows)
        if (row.line.Section == section && row.line.Group == group)
            return row.editor;
    return nullptr;
}

void TOptionInspector::removeSection(int section)
{
    // stable_partition keeps the other rows in their order and moves the section's rows to the
    // end, where they are deleted and erased.
    const auto gone = std::stable_partition(m_rows.begin(), m_rows.end(),
                                            [section](const Row &row) { return row.line.Section != section; });
    for (auto row = gone; row != m_rows.end(); ++row)
        delete row->item; // takes its editor along
    m_rows.erase(gone, m_rows.end());
}

void TOptionInspector::addLine(const OptionLine &line)
{
    // A line of an unknown section is dropped, since no top-level item exists for it.
    if (line.Section < 0 || line.Section >= FittingComponentCount)
        return;
    QTreeWidgetItem *section = topLevelItem(line.Section);
    auto *item = new QTreeWidgetItem(section, {line.Caption});
    auto *editor = new QComboBox(this);
    editor->setObjectName(QStringLiteral("DI_%1_%2").arg(line.Section).arg(line.Group));
    editor->addItems(line.Values);
    editor->setCurrentIndex(line.Current);
    // activated fires only for a user's choice, so the setCurrentIndex above sends no valueChosen.
    connect(editor, &QComboBox::activated, this, &TOptionInspector::valueChosen);
    setItemWidget(item, 1, editor);
    // Inserting before the first row of a later section keeps m_rows in section order. Rows of
    // sections 0, 0, 2 plus a line of section 1 give 0, 0, 1, 2.
    const auto after = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&line](const Row &row) { return row.line.Section > line.Section; });
    m_rows.insert(after, Row{line, item, editor});
}

// The pick lists come right after the inspector in the Tab order, line by line as they show,
// before the controls that followed it: made later, they would otherwise be reached last.
void TOptionInspector::chainEditors()
{
    // The chain starts at the inspector itself, so the first pick list follows it directly.
    QWidget *previous = this;
    for (const Row &row : m_rows) {
        setTabOrder(previous, row.editor);
        previous = row.editor;
    }
}

void TOptionInspector::updateExpansion()
{
    for (int section = 0; section < topLevelItemCount(); ++section) {
        QTreeWidgetItem *item = topLevelItem(section);
        item->setExpanded(item->childCount() > 0);
    }
}

} // namespace zxf
