/*
 * Appends rows to one catalog table through a single INSERT prepared once in the constructor and
 * reused for every row. The constructor builds the INSERT from the schema's field list. insert
 * checks the map's keys against that list, binds one value per field by its position, and runs the
 * query. stored converts each value to the form its column type is kept in, so a missing key and a
 * null value both become the type's blank. m_nextKey lives across calls and advances once per
 * insert.
 */
#include "catalog/CatalogTableWriter.h"

#include "core/Error.h"

#include <QSqlError>

namespace zxf {

CatalogTableWriter::CatalogTableWriter(const QSqlDatabase &db, const QString &tableName)
    : m_table(FindTable(tableName)), m_query(db)
{
    if (!m_table)
        throw Error(QStringLiteral("Таблица [%1] не описана в схеме каталога!").arg(tableName));
    // Names and placeholders are built in the same loop, so placeholder i belongs to field i;
    // insert relies on this when it binds by index.
    QStringList names;
    QStringList marks;
    for (const FieldDef &field : m_table->fields) {
        names << QuoteName(field.name);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QuoteName(m_table->name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (!m_query.prepare(sql))
        throw Error(TableOpenErrorText(*m_table, m_query.lastError().text()));
}

void CatalogTableWriter::insert(const QVariantMap &values)
{
    // Every key is checked before anything is bound, so an unknown column throws with the query
    // untouched and m_nextKey unchanged.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (!m_table->field(it.key()))
            throw Error(QStringLiteral("В таблице [%1] нет поля [%2]!").arg(m_table->fileName, it.key()));
    for (int i = 0; i < m_table->fields.size(); ++i) {
        const FieldDef &field = m_table->fields.at(i);
        const auto given = values.constFind(field.name);
        // Only an absent key takes the counter; a key present with a null value goes through
        // stored like any other field.
        if (field.type == FieldType::AutoInc && given == values.constEnd())
            m_query.bindValue(i, m_nextKey);
        else
            m_query.bindValue(i, stored(field, given == values.constEnd() ? QVariant() : *given));
    }
    // The counter advances on every call, before exec and whether or not the row used it: after
    // two rows that gave their own key, a third row without one gets 3.
    ++m_nextKey;
    if (!m_query.exec())
        throw Error(TableOpenErrorText(*m_table, m_query.lastError().text()));
}

QVariant CatalogTableWriter::stored(const FieldDef &field, const QVariant &value) const
{
    switch (field.type) {
    case FieldType::Alpha: {
        const QString text = value.toString();
        return text.isNull() ? QStringLiteral("") : text; // a null text would be stored as NULL
    }
    // For example, with size 2 the value 3.14159 becomes "3.14" and a missing value becomes
    // "0.00".
    case FieldType::Bcd: return QString::number(value.toDouble(), 'f', field.size);
    case FieldType::Money:
    case FieldType::Date: return value.toDouble();
    // Every other type lands here, including AutoInc, so an explicitly given autoincrement value
    // is stored as an int.
    default: return value.toInt();
    }
}

} // namespace zxf
