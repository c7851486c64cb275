#pragma once

#include <QDate>
#include <QString>

class TThemeItems;

// The program's name parts; together they form the settings root key.
inline const QString MakerName = QStringLiteral("Zentavo");
inline const QString ProductName = QStringLiteral("Plenvo");
inline const QString VersionText = QStringLiteral("1.0");

// "Software\Zentavo\Plenvo\1.0"
QString ProgramRegistryKey();

// Runs the single-instance gate of the product name and sets FirstInstance.
// Call once, right after the application object exists. The first instance
// keeps the gate until the application object is destroyed and comes to the
// front when the program is started again; a later start has by then asked
// it to and should end at once.
void CheckSingleInstance();

// The data folder, with a trailing separator; set when the main window is
// created.
extern QString DataDir;
// True when this process is the first instance.
extern bool FirstInstance;
// The open data file; created and freed by the main window.
extern TThemeItems *ThemeItems;
// The month pop-ups' state, shared by the attribute panel and the find
// dialog.
extern QDate InDatePopupDate;
extern QDate OutDatePopupDate;
extern bool PopupDayHit;
