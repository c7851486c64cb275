/*
 * Identifies a file on disk by device, node, size and nanosecond modification time, read with stat
 * or fstat. TExpectedFile::Matches uses this to decide whether the file at a path is still the one
 * this session loaded or wrote. It falls back to comparing content hashes when the identity cannot
 * tell.
 */
#include "data/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

TFileIdentity TFileIdentity::Of(const QString &FileName)
{
    struct stat status { };
    // Any stat failure, including a missing file, yields the default identity with Exists false.
    if (::stat(QFile::encodeName(FileName).constData(), &status) != 0)
        return {};
    return Of(status);
}

TFileIdentity TFileIdentity::Of(const QFileDevice &File)
{
    struct stat status { };
    if (!File.isOpen() || ::fstat(File.handle(), &status) != 0)
        return {};
    return Of(status);
}

TFileIdentity TFileIdentity::Of(const struct stat &Status)
{
    // Seconds scaled to nanoseconds plus the nanosecond part: 5 s and 250 ns give 5000000250.
    return {true, quint64(Status.st_dev), quint64(Status.st_ino), qint64(Status.st_size),
            qint64(Status.st_mtim.tv_sec) * 1000000000 + Status.st_mtim.tv_nsec};
}

bool TExpectedFile::Matches(const QString &FileName, const TFileIdentity &Found)
{
    if (Found == Identity && Known.Settles(Identity.Modified))
        return true;
    if (!Identity.Exists || !Found.Exists || Found.Size != Identity.Size)
        return false;
    // Before the bytes are read: what is written after it, they do not show.
    const TFileMoment reading = Known.Now();
    // A hash from this session's own write comes first; otherwise the bytes of ContentFile are
    // hashed.
    std::optional<TContentHash> expected = Content;
    if (!expected && !ContentFile.isEmpty())
        expected = TContentHash::OfFile(ContentFile);
    if (!expected)
        return false;
    const std::optional<TContentHash> found = TContentHash::OfFile(FileName);
    if (!found || *found != *expected)
        return false;
    // The found identity and the moment taken before reading become the new reference.
    Identity = Found;
    Known = reading;
    return true;
}
