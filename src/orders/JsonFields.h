#pragma once

#include "core/Money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zxf {

// Reads the fields of one JSON object by name, checking each value's kind and range. A
// missing field gives the fallback; a field of the wrong kind, and (at finish) a field no
// one asked for, raise zxf::Error naming its path, e.g. "Positions[2].Sash1.DornCode".
class JsonFields
{
public:
    JsonFields(const QJsonValue &value, QString path);

    bool has(const QString &key) const { return m_object.contains(key); }
    QString text(const QString &key, const QString &fallback);
    bool flag(const QString &key, bool fallback);
    std::int32_t int32(const QString &key, std::int32_t fallback);
    std::uint8_t byte(const QString &key, std::uint8_t fallback);
    double real(const QString &key, double fallback);
    float single(const QString &key, float fallback);
    Money money(const QString &key, Money fallback);
    QStringList lines(const QString &key, const QStringList &fallback);
    // An array (empty when missing) and the path of its elements.
    QJsonArray array(const QString &key);
    QJsonValue value(const QString &key);
    QString pathOf(const QString &key) const;

    // Raises for the first field that was never asked for.
    void finish() const;

    // Element checks shared with arrays.
    static double number(const QJsonValue &value, const QString &path);
    static std::int64_t whole(const QJsonValue &value, const QString &path, std::int64_t min, std::int64_t max);
    [[noreturn]] static void fail(const QString &path, const QString &problem);

private:
    QJsonValue take(const QString &key);

    QJsonObject m_object;
    QString m_path;
    QSet<QString> m_used;
};

} // namespace zxf
