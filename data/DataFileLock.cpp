/*
 * Locks a data file through a lock file named after where its links lead. LockFileName derives
 * that name, and TryLock treats only a lock held elsewhere as a refusal.
 */
#include "data/DataFileLock.h"

#include "platform/core/LinkTarget.h"
#include "platform/core/LockFile.h"

#include <QDir>
#include <QFileInfo>

TDataFileLock::TDataFileLock(const QString &DataFile) : FLock(std::make_unique<TLockFile>(LockFileName(DataFile)))
{
}

TDataFileLock::~TDataFileLock() = default;

bool TDataFileLock::TryLock()
{
    // Any failure other than leHeld counts as taken, so only a lock held by another process
    // returns false.
    return FLock->TryLock() || FLock->Error() != TLockFile::leHeld;
}

bool TDataFileLock::Locked() const
{
    return FLock->Locked();
}

bool TDataFileLock::Covers(const QString &DataFile) const
{
    return LockFileName(DataFile) == FLock->FileName();
}

QString TDataFileLock::LockFileName(const QString &DataFile)
{
    // Beside the file that a save writes: where the links lead, also to a
    // file not there yet.
    const QFileInfo info(LinkTarget(DataFile));
    // canonicalFilePath is empty for a file not there yet. The name then joins the canonical
    // folder, or the absolute path when the folder is missing too.
    QString file = info.canonicalFilePath();
    if (file.isEmpty()) {
        const QString folder = info.absoluteDir().canonicalPath();
        file = folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
    }
    return QDir::cleanPath(file) + QStringLiteral(".lock");
}
