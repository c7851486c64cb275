#include "platform/core/FileCopy.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TempFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

bool CopyToNewName(const QString &From, const QString &To)
{
    QFile source(From);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QString tempName;
    try {
        tempName = CreateUniqueTempFile(QFileInfo(To).path(), QStringLiteral("~"));
    } catch (const Exception &) {
        return false;
    }
    TTempFileGuard guard(tempName);
    QFile copy(tempName);
    if (!copy.open(QIODevice::WriteOnly) || !MarkTempFileInUse(copy.handle(), tempName))
        return false;
    constexpr qint64 ChunkSize = 1024 * 1024;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (qint64 got; (got = source.read(chunk.data(), ChunkSize)) != 0;)
        if (got < 0 || copy.write(chunk.constData(), got) != got)
            return false;
    // The mode From has, where the file system keeps one.
    struct stat status { };
    if (::fstat(source.handle(), &status) == 0)
        ::fchmod(copy.handle(), status.st_mode & 07777);
    if (!copy.flush() || ::fsync(copy.handle()) != 0)
        return false;
    copy.close();
    if (!QFile::rename(tempName, To))
        return false;
    guard.Keep();
    return true;
}
