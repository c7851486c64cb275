#include "platform/core/FileMove.h"

#include "platform/core/FileCopy.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether a call failed with Error because the file system does not do it
// at all, in the words different file systems use for that.
bool Unsupported(int Error)
{
    return Error == EINVAL || Error == EPERM || Error == ENOSYS || Error == EOPNOTSUPP;
}

// 0 when the call that gave Result succeeded, else errno.
int ErrorOf(int Result)
{
    return Result == 0 ? 0 : errno;
}

// Opens Name with Flags, owned by File, which closes it.
bool OpenInto(QFile &File, const QByteArray &Name, int Flags, QIODevice::OpenMode Mode)
{
    const int handle = ::open(Name.constData(), Flags | O_CLOEXEC, S_IRUSR | S_IWUSR);
    return handle >= 0 && File.open(handle, Mode, QFileDevice::AutoCloseHandle);
}

// From's bytes copied into To, made anew, then From's name removed. 0 or
// the system's error, with nothing left at To.
int CopyToNewFile(const QByteArray &From, const QByteArray &To)
{
    QFile source;
    if (!OpenInto(source, From, O_RDONLY, QIODevice::ReadOnly))
        return errno;
    QFile target;
    if (!OpenInto(target, To, O_WRONLY | O_CREAT | O_EXCL, QIODevice::WriteOnly))
        return errno;
    int error = CopyFileContents(source.handle(), target.handle());
    if (error == 0)
        error = ErrorOf(::unlink(From.constData()));
    if (error != 0)
        ::unlink(To.constData());
    return error;
}

// Forces the folder of the file Name to disk, where the file system can.
void SyncFolderOf(const QString &Name)
{
    const int handle = ::open(QFile::encodeName(QFileInfo(Name).path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

}  // namespace

int MoveToNewName(const QString &From, const QString &To)
{
    const QByteArray from = QFile::encodeName(From);
    const QByteArray to = QFile::encodeName(To);
    int error = ErrorOf(::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
    if (Unsupported(error)) {
        // A hard link too is refused where the name is taken.
        error = ErrorOf(::link(from.constData(), to.constData()));
        if (error == 0) {
            error = ErrorOf(::unlink(from.constData()));
            if (error != 0)
                ::unlink(to.constData());
        } else if (Unsupported(error)) {
            error = CopyToNewFile(from, to);
        }
    }
    if (error == 0)
        SyncFolderOf(To);
    return error;
}
