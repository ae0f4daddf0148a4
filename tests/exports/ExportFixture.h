#pragma once

#include "catalog/CatalogSnapshot.h"
#include "catalog/PriceContext.h"
#include "core/Messages.h"
#include "exports/ExportRequest.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zxf::test {

// The demo catalog with a few articles added for the exports' edge cases (imported once per
// test program): "ZX-P3" with all three maker numbers, unit "компл." and a price of 1234.5;
// "ZX-BLANK" without any maker number; "ZX-UNIT" whose unit "упаковка10" is ten characters;
// "аб-1" and "ёж-1", whose codes sort apart in code page 1251 and in Unicode.
class ExportCatalog
{
public:
    static const CatalogSnapshot &catalog();
    // Roubles at the catalog's rates.
    static const PriceContext &prices();
};

// A material line as a sash's list holds it.
TzxfMatListItem MaterialLine(const QString &code, float quantity, double price = 0);
// An order of one position (count 1) whose first sash holds exactly these lines.
std::unique_ptr<TzxfOrder> OrderOfLines(const QString &orderNo, const QList<TzxfMatListItem> &lines);
// The lines of the exports' edge cases, "ZX-P3" first so that code order differs from it.
QList<TzxfMatListItem> EdgeLines();

// A request with Cyrillic in every text field, dated 05.03.2024.
ExportRequest SampleRequest(const QString &fileName);

// Keeps every box and answers the questions from a queue (OK / the first button when empty).
class ScriptedSink final : public MessageSink
{
public:
    struct Box
    {
        Kind kind;
        QString text;
    };
    QList<Box> boxes;
    QList<bool> confirmations;
    QList<int> buttons;

    void show(Kind kind, const QString &text) override { boxes.append({kind, text}); }
    bool confirm(const QString &text, bool) override
    {
        boxes.append({Kind::Plain, text});
        return confirmations.isEmpty() ? true : confirmations.takeFirst();
    }
    int askTwoButtons(const QString &text, const QString &, const QString &, const QString &) override
    {
        boxes.append({Kind::Plain, text});
        return buttons.isEmpty() ? 1 : buttons.takeFirst();
    }
    QStringList texts() const
    {
        QStringList result;
        for (const Box &box : boxes)
            result << box.text;
        return result;
    }
};

// Installs a sink for the lifetime of the object.
class SinkScope
{
public:
    explicit SinkScope(MessageSink &sink) { SetMessageSink(&sink); }
    ~SinkScope() { SetMessageSink(nullptr); }
};

QByteArray ReadBytes(const QString &fileName);

} // namespace zxf::test
