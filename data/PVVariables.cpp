/*
 * Defines the program-wide shared state and builds the settings key and the single-instance check
 * from the name constants.
 */
#include "data/PVVariables.h"

#include "platform/SingleInstance.h"

#include <QCoreApplication>

QString DataDir;
// Stays true until CheckSingleInstance runs, so earlier code treats this process as the first
// instance.
bool FirstInstance = true;
TThemeItems *ThemeItems = nullptr;
QDate InDatePopupDate;
QDate OutDatePopupDate;
bool PopupDayHit = false;

QString ProgramRegistryKey()
{
    return QStringLiteral("Software\\") + MakerName + u'\\' + ProductName + u'\\' + VersionText;
}

void CheckSingleInstance()
{
    auto *Gate = new TSingleInstance(ProductName, ProductName, QCoreApplication::instance());
    FirstInstance = Gate->Acquire();
}
