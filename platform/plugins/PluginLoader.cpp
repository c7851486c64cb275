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
    // A file that cannot be loaded does not end the search; when no folder
    // has one that loads, the first failure is what is said.
    QString Failure;
    for (const QString &Folder : PluginFolders()) {
        const QString Path = QDir(Folder).filePath(FileName);
        if (!QFileInfo(Path).isFile())
            continue;
        QPluginLoader Loader(Path);
        if (QObject *Plugin = Loader.instance()) {
            Found().insert(Name, Plugin);
            return Plugin;
        }
        if (Failure.isEmpty())
            Failure =
                QStringLiteral("Das Modul \"%1\" konnte nicht geladen werden (%2).").arg(Path, Loader.errorString());
    }
    Error = Failure.isEmpty() ? QStringLiteral("Das Modul \"%1\" wurde nicht gefunden.").arg(FileName) : Failure;
    return nullptr;
}
