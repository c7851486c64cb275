/*
 * Creates, marks and finds temporary files named Prefix plus four hex digits plus ".tmp".
 * CreateUniqueTempFile tries numbers from a start and creates each file exclusively until a name
 * is free, then sets the file to mode 0600. A session keeps its file marked with
 * MarkTempFileInUse, an exclusive flock on the open handle. UnusedTempFiles lists only files it
 * can lock itself, so it passes over marked files.
 */
#include "platform/core/TempFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileMode.h"
#include "platform/core/SystemErrorText.h"
#include "platform/core/Uninterrupted.h"
#include "platform/core/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int LastNumber = 0xFFFF;

QString CandidateName(const QString &Dir, const QString &Prefix, int Number)
{
    // Number 26 with Prefix "~" gives "~001A.tmp": upper-case hex, padded to four digits.
    return QDir(Dir).filePath(Prefix + QString::number(Number, 16).toUpper().rightJustified(4, u'0')
                              + QStringLiteral(".tmp"));
}

[[noreturn]] void RaiseCreateError(const QString &Dir, int Error)
{
    // WriteFailureReason gets a name inside Dir, so its free-space check looks at Dir itself.
    throw EOSError(
        QStringLiteral("Im Ordner \"%1\" kann keine temporäre Datei angelegt werden: %2")
            .arg(QDir::toNativeSeparators(Dir),
                 WriteFailureReason(QDir(Dir).filePath(QStringLiteral("x")), SystemErrorText(Error), Error)));
}

}  // namespace

QString CreateUniqueTempFile(const QString &Dir, const QString &Prefix, int FirstNumber)
{
    int number = FirstNumber;
    // The upper bound of bounded is exclusive, so a random start runs from 1 to LastNumber.
    if (number < 1 || number > LastNumber)
        number = QRandomGenerator::global()->bounded(1, LastNumber + 1);
    // There is one attempt per possible number, so each name is tried exactly once before giving
    // up.
    for (int attempt = 0; attempt < LastNumber; ++attempt) {
        const QString name = CandidateName(Dir, Prefix, number);
        // O_EXCL fails with EEXIST on any existing name, a link included, so no file is ever taken
        // over.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            // The umask may only narrow the mode; make it exactly 0600.
            const bool ok = MakeOwnerOnly(fd);
            const int error = errno;
            ::close(fd);
            if (!ok) {
                QFile::remove(name);
                RaiseCreateError(Dir, error);
            }
            return name;
        }
        // Any error other than a taken name, such as no right to write in Dir, ends the search at
        // once.
        if (errno != EEXIST)
            RaiseCreateError(Dir, errno);
        // The number wraps from LastNumber to 1: 0xFFFF gives 1, and 0x1A gives 0x1B.
        number = number % LastNumber + 1;
    }
    RaiseCreateError(Dir, EEXIST);
}

bool MarkTempFileInUse(int Handle, const QString &FileName)
{
    if (Handle < 0) {
        errno = EBADF;
        return false;
    }
    // The lock's failure with ENOLCK, EOPNOTSUPP, ENOSYS or EINVAL says that
    // the file system takes no locks at all.
    const bool Locked = FlockUninterrupted(Handle, LOCK_EX | LOCK_NB) == 0;
    if (!Locked && errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        return false;
    // Another process may have found the file unmarked and deleted it just
    // before the lock was taken; then the name no longer leads to it.
    struct stat Open {};
    struct stat Named {};
    // When stat fails it leaves its errno, which is ENOENT when the name is gone.
    if (::fstat(Handle, &Open) != 0 || ::stat(QFile::encodeName(FileName).constData(), &Named) != 0)
        return false;
    if (Open.st_dev != Named.st_dev || Open.st_ino != Named.st_ino) {
        errno = ENOENT;
        return false;
    }
    return true;
}

QString TempFileMarkFailure(const QString &FileName, int Error)
{
    const QString Name = QDir::toNativeSeparators(FileName);
    if (Error == ENOENT)
        return QStringLiteral("Die temporäre Datei \"%1\" ist verschwunden.").arg(Name);
    if (Error == EWOULDBLOCK)
        return QStringLiteral("Die temporäre Datei \"%1\" wird von einem anderen Programm benutzt.").arg(Name);
    return QStringLiteral("Die temporäre Datei \"%1\" kann nicht für diese Sitzung gesperrt werden: %2.")
        .arg(Name, SystemErrorText(Error));
}

QStringList UnusedTempFiles(const QString &Dir, const QString &Prefix)
{
    static const QRegularExpression HexNumber(QStringLiteral("^[0-9A-F]{4}$"));
    QStringList Result;
    const QStringList Names = QDir(Dir).entryList({Prefix + QStringLiteral("????.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString &Name : Names) {
        // The name filter may match without regard to case, so Prefix and four upper-case hex
        // digits are checked again exactly; "~001a.tmp" is skipped.
        if (!Name.startsWith(Prefix) || !HexNumber.match(Name.mid(Prefix.size(), 4)).hasMatch())
            continue;
        const QString Path = QDir(Dir).filePath(Name);
        struct stat Info {};
        // With O_NOFOLLOW a link fails to open, so only the files themselves are inspected.
        const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A lock that succeeds shows that no process holds one; closing the handle right after
        // releases it again.
        if (::fstat(fd, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_uid == ::getuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            Result.append(Path);
        ::close(fd);
    }
    return Result;
}

TTempFileGuard::~TTempFileGuard()
{
    if (!FFileName.isEmpty())
        QFile::remove(FFileName);
}
