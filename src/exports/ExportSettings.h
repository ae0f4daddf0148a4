#pragma once

#include "exports/ExportRequest.h"

#include <QString>

namespace zxf {

// The values an export keeps between runs in the user store: "FirmID", "FirmName", "OrderNo"
// (the last request number), "OrderDate" (a binary date) and "FileName" (written, never read).
// TBM and Vorne have keys of their own; the XML export keeps its values in the configuration
// list's key.
class ExportSettings
{
public:
    // What the firm settings give where nothing is stored.
    struct FirmDefaults
    {
        QString FirmName;
        QString INN;
    };

    static QString storeKey(ExportKind kind);

    // Fills the request as the dialog opens: the firm code ("0000" for TBM and Vorne, the
    // taxpayer number for XML), the firm name, the stored number + 1 (or 1) and the stored
    // date (or now), each from the store where it holds one. The request name, comment and
    // file name stay as they are. A store that cannot be read raises "Ошибка загрузки
    // параметров из системного реестра!..." with the values read so far kept.
    static void load(ExportKind kind, const FirmDefaults &firm, ExportRequest &request);
    // Raises "Ошибка записи параметров в системный реестр!...".
    static void save(ExportKind kind, const ExportRequest &request);

    // The export folder, "Z", the firm code, the number with at least four digits and the
    // format's extension.
    static QString proposedFileName(ExportKind kind, const QString &firmId, int orderNo);
};

} // namespace zxf
