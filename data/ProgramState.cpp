/*
 * Defines the program globals and builds the registry key path.
 */
#include "data/ProgramState.h"

QString DataDir;
TThemeItems *ThemeItems = nullptr;

QString ProgramRegistryKey()
{
    return QStringLiteral("Software\\") + MakerName + u'\\' + ProductName + u'\\' + VersionText;
}
