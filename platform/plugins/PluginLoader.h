#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The program's heavy parts (PDF view, sound, printing) live in Qt plugins
// that are loaded when first needed, so that a start links only what the
// main window needs. A plugin "name" is the file "lib<name>.so" in one of
// the plugin folders.

// The folders searched, in order: "plugins" beside the program, then the
// installed layout's "../lib/plenvo/plugins".
QStringList PluginFolders();
// Replaces the folders searched (empty: the ones beside the program again).
// Plugins found before are looked up again on their next use.
void SetPluginFolders(const QStringList &Folders);

// The instance of the plugin Name, loaded on first use from the first
// folder whose file of that name loads, or null with the reason (German) in
// Error when it is missing or cannot be loaded (the first file that failed
// is named).
QObject *LoadPlugin(const QString &Name, QString &Error);

// The plugin Name as the service Interface, or null with the reason.
template <class Interface> Interface *LoadService(const QString &Name, QString &Error)
{
    QObject *Plugin = LoadPlugin(Name, Error);
    if (!Plugin)
        return nullptr;
    auto *Service = qobject_cast<Interface *>(Plugin);
    if (!Service)
        Error = QStringLiteral("Das Modul \"%1\" bietet nicht, was das Programm erwartet.").arg(Name);
    return Service;
}
