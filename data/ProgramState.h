#pragma once

#include <QString>

class TThemeItems;

// The program's name parts; together they form the settings root key.
inline const QString MakerName = QStringLiteral("Zentavo");
inline const QString ProductName = QStringLiteral("Plenvo");
inline const QString VersionText = QStringLiteral("1.0");

// "Software\Zentavo\Plenvo\1.0"
QString ProgramRegistryKey();

// The data folder, with a trailing separator; set when the main window is
// created.
extern QString DataDir;
// The open data file; created and freed by the main window.
extern TThemeItems *ThemeItems;
