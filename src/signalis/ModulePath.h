#pragma once

#include <QString>

namespace zxf {

// Full path of the library file this code was loaded from; empty when it cannot be told.
QString ModuleFilePath();

} // namespace zxf
