#pragma once

#include "exports/ExportRequest.h"
#include "exports/ExportSubject.h"

namespace zxf {

class CatalogSnapshot;
class PriceContext;

// One confirmed export as the dialogs and the command-line tool run it. Questions and failures
// go through the message boxes, so the caller's message sink answers and shows them.
class ExportJob
{
public:
    enum class Result { Written, Declined, Failed };

    ExportJob(ExportKind kind, const ExportSubject &subject, const CatalogSnapshot &catalog,
              const PriceContext &prices);

    // Asks "Файл [...] уже существует!..." before replacing a file: Cancel stores and writes
    // nothing. Then stores the settings (a failure is shown and the export goes on) and writes
    // the file: a failure is shown and leaves no file behind.
    Result run(const ExportRequest &request);

private:
    ExportKind m_kind;
    ExportSubject m_subject;
    const CatalogSnapshot &m_catalog;
    const PriceContext &m_prices;
};

} // namespace zxf
