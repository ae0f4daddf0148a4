/*
 * Keeps one high-resolution QPrinter, built on the first call and shared by every caller for the
 * rest of the run.
 */
#include "ui/common/ProgramPrinter.h"

#include <QPrinter>

namespace zxf {

QPrinter &ProgramPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

} // namespace zxf
