/*
 * Keeps the export dialog's values in the user store, under one key per format. load starts from
 * the firm's defaults and the current time, then overwrites each value the store holds. save
 * writes all five values back. Both wrap any store error in their own registry message, so the
 * caller sees one text whatever part failed.
 */
#include "exports/ExportSettings.h"

#include "config/InstallConfig.h"
#include "core/Error.h"
#include "core/UserStore.h"
#include "exports/ExportFormat.h"

#include <QDir>
#include <QtEndian>

namespace zxf {

namespace {

// The value names inside the format's key; load and save use the same ones, so what save writes is
// what load finds.
const QString kFirmID = QStringLiteral("FirmID");
const QString kFirmName = QStringLiteral("FirmName");
const QString kOrderNo = QStringLiteral("OrderNo");
const QString kOrderDate = QStringLiteral("OrderDate");
const QString kFileName = QStringLiteral("FileName");

// A date-time value as the registry holds it: the 8 bytes of the double, little-endian.
QByteArray dateBytes(DateTime date)
{
    // The double holding the day count goes in little-endian whatever the host's byte order, and
    // dateFromBytes reads it back the same way.
    QByteArray bytes(sizeof(double), Qt::Uninitialized);
    qToLittleEndian(date.days(), bytes.data());
    return bytes;
}

DateTime dateFromBytes(const QByteArray &bytes)
{
    // A stored value whose size is not 8 bytes is refused instead of being misread; load reports
    // it inside its own message.
    if (bytes.size() != qsizetype(sizeof(double)))
        throw Error(QStringLiteral("значение \"%1\" не является датой").arg(kOrderDate));
    return DateTime(qFromLittleEndian<double>(bytes.constData()));
}

// Overwrites only the fields the store holds, so absent values keep the defaults load set; a
// stored but empty firm code or name keeps the empty value for TBM and Vorne.
void readStored(const UserStore &store, const QString &key, ExportKind kind, const ExportSettings::FirmDefaults &firm,
                ExportRequest &request)
{
    if (store.valueExists(key, kFirmID))
        request.FirmID = store.readString(key, kFirmID);
    if (store.valueExists(key, kFirmName))
        request.FirmName = store.readString(key, kFirmName);
    // The XML export falls back on the firm's data also for a stored empty value.
    if (kind == ExportKind::Xml && request.FirmID.isEmpty())
        request.FirmID = firm.INN;
    if (kind == ExportKind::Xml && request.FirmName.isEmpty())
        request.FirmName = firm.FirmName;
    if (store.valueExists(key, kOrderNo))
        request.OrderNo = store.readInteger(key, kOrderNo) + 1;
    if (store.valueExists(key, kOrderDate))
        request.OrderDate = dateFromBytes(store.readBinary(key, kOrderDate));
}

} // namespace

// TBM and Vorne get subkeys of kZorvexUserKey. XML shares kConfigListKey, and a value outside the
// enumeration falls through to it as well.
QString ExportSettings::storeKey(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Tbm:
        return kZorvexUserKey + QStringLiteral("\\TBM");
    case ExportKind::Vorne:
        return kZorvexUserKey + QStringLiteral("\\VORNE");
    case ExportKind::Xml:
        break;
    }
    return kConfigListKey;
}

void ExportSettings::load(ExportKind kind, const FirmDefaults &firm, ExportRequest &request)
{
    // The defaults are set before the store is opened, so if reading throws partway, the request
    // still holds the defaults plus any values already read.
    request.FirmID = kind == ExportKind::Xml ? firm.INN : QStringLiteral("0000");
    request.FirmName = firm.FirmName;
    request.OrderNo = 1;
    request.OrderDate = DateTime::now();
    try {
        UserStore store;
        const QString key = storeKey(kind);
        // Created before reading, so a first run reads from an empty key and keeps every default.
        store.createKey(key);
        readStored(store, key, kind, firm, request);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Ошибка загрузки параметров из системного реестра!\r\n(%1)").arg(e.message()));
    }
}

void ExportSettings::save(ExportKind kind, const ExportRequest &request)
{
    try {
        UserStore store;
        const QString key = storeKey(kind);
        store.createKey(key);
        store.writeString(key, kFirmID, request.FirmID);
        store.writeString(key, kFirmName, request.FirmName);
        store.writeInteger(key, kOrderNo, request.OrderNo);
        store.writeBinary(key, kOrderDate, dateBytes(request.OrderDate));
        store.writeString(key, kFileName, QDir::toNativeSeparators(request.FileName));
    } catch (const Error &e) {
        throw Error(QStringLiteral("Ошибка записи параметров в системный реестр!\r\n(%1)").arg(e.message()));
    }
}

QString ExportSettings::proposedFileName(ExportKind kind, const QString &firmId, int orderNo)
{
    // With firm code "0000" and request 12 for TBM, the name is Z00000012.txt in the export
    // folder; %.4d pads to four digits but never cuts a longer number.
    const QString name = QStringLiteral("Z") + firmId + QString::asprintf("%.4d", orderNo) + QLatin1Char('.')
                         + ExportFormat::create(kind)->fileExtension();
    return QDir(ExportDir()).filePath(name);
}

} // namespace zxf
