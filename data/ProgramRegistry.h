#pragma once

#include <QString>

// Program-wide values directly under the program's key of the current user's
// registry (ProgramRegistryKey()). The key comes into being when the form
// managers first store the window placement and the options; until then the
// writers here store nothing and the readers give their defaults. A value of
// another type than asked for also reads as its default.
int RegReadInteger(const QString &Name, int Default);
void RegWriteInteger(const QString &Name, int Value);
QString RegReadString(const QString &Name, const QString &Default);
void RegWriteString(const QString &Name, const QString &Value);
