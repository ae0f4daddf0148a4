/*
 * Keeps the day on which the currency rates were last confirmed in an 8-byte file and decides from
 * it whether the rates dialog is due. Missing, wrongly sized or non-finite content reads as
 * yesterday, which makes the dialog due.
 */
#include "config/CurrencyRateDate.h"

#include "config/InstallConfig.h"
#include "core/DateTime.h"

#include <QCoreApplication>
#include <QDir>
#include "core/RegularSaveFile.h"
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace zxf {

namespace {

const QString kFileName = QStringLiteral("Zorvex.lcu");

double today() { return DateTime::today().days(); }

} // namespace

QString CurrencyRateDateFilePath()
{
    const QString folder = ServerDir().isEmpty() ? QCoreApplication::applicationDirPath() : ServerDir();
    return QDir(folder).filePath(kFileName);
}

double ReadCurrencyRateDate()
{
    QFile file(CurrencyRateDateFilePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() != 8)
        return today() - 1;
    const QByteArray bytes = file.read(8);
    if (bytes.size() != 8)
        return today() - 1;
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double day = 0;
    std::memcpy(&day, &bits, sizeof day);
    // Rejects NaN and infinities read from the bytes, which would otherwise make the comparison in
    // CurrencyRatesDueToday meaningless.
    return std::isfinite(day) ? day : today() - 1;
}

bool WriteCurrencyRateDate(double day)
{
    quint64 bits = 0;
    std::memcpy(&bits, &day, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    RegularSaveFile file(CurrencyRateDateFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes, 8) != 8) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CurrencyRatesDueToday()
{
    // The test is strict: a stored day equal to today is not due. Yesterday's fallback, e.g. 44999
    // against 45000, is due.
    return today() > ReadCurrencyRateDate();
}

} // namespace zxf
