/*
 * Finds the per-user data folder and creates it when it is missing, making only its last folder
 * private to the owner.
 */
#include "data/DataFolder.h"

#include "data/ProgramState.h"
#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString GetDataDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + MakerName
                        + u'/' + ProductName + u'/';
    if (QFileInfo(dir).isDir())
        return dir;
    const QString folder = dir.chopped(1);
    const QFileInfo info(folder);
    // The parents get default permissions; only the last folder gets owner-only rights.
    const bool ok = QDir().mkpath(info.path())
                    && QDir(info.path()).mkdir(info.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                    | QFileDevice::ExeOwner);
    // Checking again accepts a folder that another process made meanwhile, where mkdir fails
    // although the folder is there.
    if (!ok && !QFileInfo(dir).isDir())
        throw EInOutError(QStringLiteral("Der Datenordner \"%1\" kann nicht angelegt werden.")
                              .arg(QDir::toNativeSeparators(folder)));
    return dir;
}
