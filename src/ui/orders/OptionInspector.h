#pragma once

#include "ui/orders/FittingOptions.h"

#include <QTreeWidget>

class QComboBox;

namespace zxf {

// The option inspector of the fitting dialog: one section per component ("Свойства комплекта",
// "Свойства ручки", ...), each with a line per option of the component and a fixed pick list of
// its values. Sections with lines are expanded, the others collapsed.
class TOptionInspector : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TOptionInspector(QWidget *parent = nullptr);

    // Replaces the lines of every section by `lines`.
    void setLines(const std::vector<OptionLine> &lines);
    // Replaces the lines of one section by those of `lines` that belong to it.
    void setSectionLines(int section, const std::vector<OptionLine> &lines);
    // The lines with the values chosen now.
    std::vector<OptionLine> lines() const;

    // The pick list of a section's option group; nullptr when the section has no such line.
    QComboBox *valueEditor(int section, int group) const;

signals:
    void valueChosen();

private:
    struct Row
    {
        OptionLine line;
        QTreeWidgetItem *item = nullptr; // owned by the tree
        QComboBox *editor = nullptr;     // owned by the tree
    };

    void removeSection(int section);
    void addLine(const OptionLine &line);
    void updateExpansion();
    void chainEditors();

    std::vector<Row> m_rows; // in section order
};

} // namespace zxf
