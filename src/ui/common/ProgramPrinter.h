#pragma once

class QPrinter;

namespace zxf {

// The printer every print of the run goes to, set up once by "Настройка принтера...".
QPrinter &ProgramPrinter();

} // namespace zxf
