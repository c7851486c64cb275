#pragma once

#include "platform/plugins/PluginLoader.h"

#include <QString>

// The tests load the plugins the build put into its "plugins" folder (the
// test programs do not live beside it).
inline QString BuildPluginFolder()
{
    return QStringLiteral(PLENVO_PLUGIN_DIR);
}

inline const bool PluginsFromTheBuild = (SetPluginFolders({BuildPluginFolder()}), true);

// Points the loader at Folder (or Folders) while it lives, then back at the
// build's.
class TPluginFolderScope {
public:
    explicit TPluginFolderScope(const QString &Folder) : TPluginFolderScope(QStringList{Folder}) {}
    explicit TPluginFolderScope(const QStringList &Folders) { SetPluginFolders(Folders); }
    ~TPluginFolderScope() { SetPluginFolders({BuildPluginFolder()}); }
    TPluginFolderScope(const TPluginFolderScope &) = delete;
    TPluginFolderScope &operator=(const TPluginFolderScope &) = delete;
};
