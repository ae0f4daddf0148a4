#pragma once

#include "reports/ReportDataProvider.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

// A small data source for the engine's tests: named tables whose rows are variables; a table
// may be the detail of another (each row names its master row). A table's variables answer
// while it stands on a row. Functions: _TWICE(x) doubles its argument, _ARGS(...) lists its
// arguments as the data source received them (a failing one as "<empty>"), _LOADLOGO puts a
// red picture into "LogoPicture". Records of the table named in sketchTable draw a blue
// rectangle as their sketch.
class FakeReportData : public zxf::ReportDataProvider
{
public:
    struct Table
    {
        QString master;            // empty for a table of its own
        std::vector<int> masterRow; // for each row: the master's row it belongs to
        std::vector<QVariantHash> rows; // upper-case names
        int current = -1;
    };

    std::map<QString, Table> tables;
    QHash<QString, QVariant> variables; // answered always
    QString sketchTable;
    QStringList walk; // "First T", "Next T" as the engine called them
    int loadLogoCalls = 0;

    // n rows of one column, name = prefix + row number from 1, and a number column.
    Table &addTable(const QString &name, int rows, const QString &column = QStringLiteral("NAME"),
                    const QString &master = {}, int rowsPerMaster = 0)
    {
        Table &table = tables[name];
        table.master = master;
        for (int i = 0; i < rows; ++i) {
            table.rows.push_back({{column, QStringLiteral("%1 %2").arg(name).arg(i + 1)},
                                  {name.toUpper() + QStringLiteral("_NUM"), i + 1}});
            if (!master.isEmpty())
                table.masterRow.push_back(i / rowsPerMaster);
        }
        return table;
    }

    bool hasDataset(const QString &name) const override { return tables.count(name) > 0; }

    void First(const QString &dataset) override
    {
        walk << QStringLiteral("First ") + dataset;
        Table &t = tables.at(dataset);
        t.current = -1;
        seek(t, 0);
    }
    void Next(const QString &dataset) override
    {
        walk << QStringLiteral("Next ") + dataset;
        Table &t = tables.at(dataset);
        seek(t, t.current + 1);
    }
    void Prior(const QString &dataset) override
    {
        Table &t = tables.at(dataset);
        --t.current;
    }
    bool Eof(const QString &dataset) const override
    {
        const Table &t = tables.at(dataset);
        return t.current < 0 || t.current >= int(t.rows.size());
    }

    bool GetValue(const QString &name, QVariant &value) override
    {
        if (variables.contains(name)) {
            value = variables.value(name);
            return true;
        }
        for (const auto &[tableName, table] : tables)
            if (table.current >= 0 && table.current < int(table.rows.size())
                && table.rows[table.current].contains(name)) {
                value = table.rows[table.current].value(name);
                return true;
            }
        return false;
    }

    bool UserFunction(const QString &name, int argumentCount, const ArgumentEvaluator &evaluate, QVariant &result,
                      zxf::ReportRunAccess &run) override
    {
        if (name == u"_TWICE") {
            result = evaluate(0).toDouble() * 2;
            return true;
        }
        if (name == u"_ARGS") {
            QStringList texts;
            for (int i = 0; i < argumentCount; ++i) {
                const QVariant v = evaluate(i);
                texts << (v.isValid() ? v.toString() : QStringLiteral("<empty>"));
            }
            result = texts.join(u'|');
            return true;
        }
        if (name == u"_LOADLOGO") {
            ++loadLogoCalls;
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(Qt::red);
            run.setPicture(QStringLiteral("LogoPicture"), logo);
            return true;
        }
        return false;
    }

    zxf::SketchRoutine SketchForCurrentRecord() override
    {
        if (sketchTable.isEmpty() || Eof(sketchTable))
            return {};
        return [](QPainter &painter, const QRectF &rect) {
            painter.fillRect(rect.adjusted(rect.width() / 4, rect.height() / 4, -rect.width() / 4, -rect.height() / 4),
                             Qt::blue);
        };
    }

private:
    // The first row at or after from that belongs to the master's current row.
    void seek(Table &t, int from)
    {
        int row = from;
        if (!t.master.isEmpty()) {
            const int masterRow = tables.at(t.master).current;
            while (row < int(t.rows.size()) && t.masterRow[row] != masterRow)
                ++row;
        }
        t.current = row;
    }
};
