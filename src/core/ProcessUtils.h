#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zxf {

// The command-line parameters the switches are looked for in (without the program name);
// set once at start. Until then QCoreApplication::arguments() minus the first are used.
void SetCommandLineParameters(const QStringList &parameters);
// True when some parameter contains the switch anywhere (compared upper-cased); index gets
// the parameter's position from 0, or -1.
bool FindSwitch(const QString &switchText, int *index = nullptr);
// Deletes a folder tree; a missing folder is fine. On failure shows the system's error text,
// a line break and the folder in a plain message box and returns false.
bool DeleteFolder(const QString &folder);
QString ProgramFileVersion();
// Last-write time as a day count (see DateTime.h); 0 when the file does not exist.
double FileDate(const QString &file);
// Approximate but consistent order of day.month.year texts.
bool DateTextNotBefore(const QString &a, const QString &b);
// Local time as "yyyymmddhhnnsszzz" plus a random number of exactly n digits.
QString SessionId(int n);

} // namespace zxf
