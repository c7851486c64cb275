#include "data/DataFileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

TDataFileLock::TDataFileLock(const QString &DataFile)
    : FLockFileName(LockFileName(DataFile)), FLock(std::make_unique<QLockFile>(FLockFileName))
{
    // Held as long as the file is open, so only a dead owner makes it
    // stale, never its age.
    FLock->setStaleLockTime(0);
}

TDataFileLock::~TDataFileLock() = default;

bool TDataFileLock::TryLock()
{
    if (FLock->isLocked() || FLock->tryLock(0))
        return true;
    return FLock->error() != QLockFile::LockFailedError;
}

bool TDataFileLock::Locked() const
{
    return FLock->isLocked();
}

bool TDataFileLock::Covers(const QString &DataFile) const
{
    return LockFileName(DataFile) == FLockFileName;
}

QString TDataFileLock::LockFileName(const QString &DataFile)
{
    const QFileInfo info(DataFile);
    QString file = info.canonicalFilePath();
    if (file.isEmpty()) {
        const QString folder = info.absoluteDir().canonicalPath();
        file = folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
    }
    return QDir::cleanPath(file) + QStringLiteral(".lock");
}
