/*
 * Turns the property keys of a fitting's components into the option lines the inspector shows, and
 * converts between those lines and stored "s=ID" strings. BuildOptionLines reads each key's rows
 * and their values from the catalog; ApplyOptionValues moves each line's choice to a stored value;
 * CollectOptionValues writes the choices back as strings. All three find values by ID with a
 * linear scan of the catalog's value rows.
 */
#include "ui/orders/FittingOptions.h"

#include "catalog/CatalogSnapshot.h"

#include <algorithm>

namespace zxf {

namespace {

// Linear search: the first row with the ID wins, and the result is nullptr when no row has it.
const PropertyValueRow *propertyValue(const CatalogSnapshot &catalog, int id)
{
    const auto &rows = catalog.propertyValues();
    const auto found = std::find_if(rows.begin(), rows.end(), [id](const PropertyValueRow &row) { return row.ID == id; });
    return found == rows.end() ? nullptr : &*found;
}

// Integer division drops the last digit, so 437 gives 430 and IDs 430 to 439 form one group.
int groupOf(int id) { return id / 10 * 10; }

} // namespace

std::vector<OptionLine> BuildOptionLines(const CatalogSnapshot &catalog, const SectionKeys &keys)
{
    std::vector<OptionLine> lines;
    for (int section = 0; section < FittingComponentCount; ++section) {
        const int key = keys[section];
        // A key that a later section repeats is skipped, so its options go to the last such
        // section. Keys {5, 0, 5} give lines only for section 2.
        if (key == 0 || std::find(keys.begin() + section + 1, keys.end(), key) != keys.end())
            continue;
        for (const PropertyRow &row : catalog.propertiesOfKey(key)) {
            const PropertyValueRow *value = propertyValue(catalog, row.ID);
            if (!value) // the values are joined with "SysProp.DB": a row without one is not offered
                continue;
            const int group = groupOf(row.ID);
            // A line starts only where the row differs from the previous one. Rows of one group
            // split by another group therefore give two lines with the same section and group.
            if (lines.empty() || lines.back().Section != section || lines.back().Group != group)
                lines.push_back(OptionLine{section, group, value->GroupName, {}, 0});
            OptionLine &line = lines.back();
            line.Values << value->ValueName;
            if (row.Default == 1)
                line.Current = int(line.Values.size()) - 1;
        }
    }
    return lines;
}

void ApplyOptionValues(std::vector<OptionLine> &lines, const QStringList &properties, const CatalogSnapshot &catalog)
{
    for (const QString &property : properties) {
        const qsizetype equals = property.indexOf(QLatin1Char('='));
        // Only a single-digit section is read: in "3=437" the '=' must sit at index 1.
        if (equals != 1 || !property.at(0).isDigit())
            continue;
        const int section = property.at(0).digitValue();
        bool ok = false;
        const int id = property.mid(equals + 1).toInt(&ok);
        const PropertyValueRow *value = ok ? propertyValue(catalog, id) : nullptr;
        if (!value)
            continue;
        // The first line with the section and group decides. If that line lacks the value's name,
        // the entry is dropped and later lines are not tried. "3=437" is looked for in section 3,
        // group 430.
        for (OptionLine &line : lines) {
            if (line.Section != section || line.Group != groupOf(id))
                continue;
            if (const qsizetype index = line.Values.indexOf(value->ValueName); index >= 0)
                line.Current = int(index);
            break;
        }
    }
}

QStringList CollectOptionValues(const std::vector<OptionLine> &lines, const CatalogSnapshot &catalog)
{
    QStringList properties;
    for (const OptionLine &line : lines) {
        if (line.Current < 0 || line.Current >= line.Values.size())
            continue;
        const QString &name = line.Values.at(line.Current);
        for (const PropertyValueRow &row : catalog.propertyValues()) {
            // When several rows in the range share the name, the catalog's order decides which ID
            // is written.
            if (row.ID >= line.Group && row.ID < line.Group + 1000 && row.ValueName == name) {
                properties << QStringLiteral("%1=%2").arg(line.Section).arg(row.ID);
                break;
            }
        }
    }
    return properties;
}

} // namespace zxf
