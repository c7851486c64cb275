#include "platform/plugins/PluginLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace {

QStringList &ChosenFolders()
{
    static QStringList Folders;
    return Folders;
}

// The instances found so far, by name. A plugin once loaded stays loaded:
// objects it made may still be alive.
QHash<QString, QObject *> &Found()
{
    static QHash<QString, QObject *> Plugins;
    return Plugins;
}

}  // namespace

QStringList PluginFolders()
{
    if (!ChosenFolders().isEmpty())
        return ChosenFolders();
    const QString Dir = QCoreApplication::applicationDirPath();
    return {Dir + QStringLiteral("/plugins"), QDir::cleanPath(Dir + QStringLiteral("/../lib/plenvo/plugins"))};
}

void SetPluginFolders(const QStringList &Folders)
{
    ChosenFolders() = Folders;
    Found().clear();
}

QObject *LoadPlugin(const QString &Name, QString &Error)
{
    if (QObject *Plugin = Found().value(Name))
        return Plugin;
    const QString FileName = QStringLiteral("lib%1.so").arg(Name);
    for (const QString &Folder : PluginFolders()) {
        const QString Path = QDir(Folder).filePath(FileName);
        if (!QFileInfo(Path).isFile())
            continue;
        QPluginLoader Loader(Path);
        QObject *Plugin = Loader.instance();
        if (!Plugin) {
            Error =
                QStringLiteral("Das Modul \"%1\" konnte nicht geladen werden (%2).").arg(Path, Loader.errorString());
            return nullptr;
        }
        Found().insert(Name, Plugin);
        return Plugin;
    }
    Error = QStringLiteral("Das Modul \"%1\" wurde nicht gefunden.").arg(FileName);
    return nullptr;
}
