/*
 * Copies an open file's remaining bytes and mode into another descriptor and forces them to disk,
 * and builds on that to copy a file to a name no file has. CopyToNewName opens the source, creates
 * a unique temporary file in To's folder, copies into it, then hands it to MoveToNewName. The
 * guard covers every early return, and Keep is reached only once the move has succeeded.
 */
#include "platform/core/FileCopy.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileMove.h"
#include "platform/core/TempFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

int CopyFileContents(int Source, int Target)
{
    constexpr qsizetype ChunkSize = 1024 * 1024;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(Source, chunk.data(), ChunkSize);
        // A read that a signal interrupts is simply tried again; any other failure ends the copy
        // with its errno.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(Target, chunk.constData() + done, got - done);
            if (put < 0 && errno != EINTR)
                return errno;
            // An interrupted write adds nothing (put is -1), so the same remainder is written
            // again.
            done += std::max<ssize_t>(put, 0);
        }
    }
    // The mode Source has, where the file system keeps one.
    struct stat status { };
    if (::fstat(Source, &status) == 0)
        ::fchmod(Target, status.st_mode & 07777);
    return ::fsync(Target) == 0 ? 0 : errno;
}

int CopyToNewName(const QString &From, const QString &To)
{
    QFile source(From);
    if (!source.open(QIODevice::ReadOnly))
        return EIO;
    QString tempName;
    try {
        tempName = CreateUniqueTempFile(QFileInfo(To).path(), QStringLiteral("~"));
    } catch (const Exception &) {
        return EIO;
    }
    TTempFileGuard guard(tempName);
    // Open and so marked until it has its name.
    QFile copy(tempName);
    if (!copy.open(QIODevice::WriteOnly) || !MarkTempFileInUse(copy.handle(), tempName))
        return EIO;
    if (const int error = CopyFileContents(source.handle(), copy.handle()); error != 0)
        return error;
    const int error = MoveToNewName(tempName, To);
    if (error == 0)
        guard.Keep();
    return error;
}
