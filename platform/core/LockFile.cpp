#include "platform/core/LockFile.h"

#include "platform/core/Uninterrupted.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

// A holder that releases the lock removes the file, and the next may make it
// anew, between our opening and our locking it: then the attempt is repeated
// on the file the name leads to now.
constexpr int LockAttempts = 10;

TLockFile::TLockError OpenError(int Error)
{
    switch (Error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return TLockFile::lePermission;
    default:
        return TLockFile::leUnknown;
    }
}

// Opens the lock file Name for reading and writing with Flags besides.
// Never through a link, as no lock file is made through one. Not inherited
// by the programs this process starts, so that the lock ends with it.
int Open(const QByteArray &Name, int Flags)
{
    return OpenUninterrupted(Name, O_RDWR | O_CLOEXEC | O_NOFOLLOW | Flags, 0666);
}

// Whether the name still leads to the open file.
bool StillNamed(int Handle, const QByteArray &Name)
{
    struct stat Open { };
    struct stat Named { };
    return ::fstat(Handle, &Open) == 0 && ::lstat(Name.constData(), &Named) == 0 && Open.st_dev == Named.st_dev
        && Open.st_ino == Named.st_ino;
}

QByteArray HolderText()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QCoreApplication::applicationName().toUtf8()
        + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

bool Rewrite(int Handle, const QByteArray &Text)
{
    if (::ftruncate(Handle, 0) != 0)
        return false;
    qsizetype Done = 0;
    while (Done < Text.size()) {
        const ssize_t Written = ::pwrite(Handle, Text.constData() + Done, size_t(Text.size() - Done), off_t(Done));
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0)
            return false;
        Done += Written;
    }
    return true;
}

}  // namespace

TLockFile::TLockFile(QString FileName) : FFileName(std::move(FileName))
{
}

TLockFile::~TLockFile()
{
    if (FHandle < 0)
        return;
    // Removed while still locked, so that whoever waits for it finds it gone
    // and makes a new one.
    const QByteArray Name = QFile::encodeName(FFileName);
    if (StillNamed(FHandle, Name))
        ::unlink(Name.constData());
    ::close(FHandle);
}

bool TLockFile::TryLock()
{
    if (FHandle >= 0)
        return true;
    const QByteArray Name = QFile::encodeName(FFileName);
    for (int Attempt = 0; Attempt < LockAttempts; ++Attempt) {
        bool Made = true;
        int Handle = Open(Name, O_CREAT | O_EXCL);
        if (Handle < 0 && errno == EEXIST) {
            Made = false;
            Handle = Open(Name, 0);
            if (Handle < 0 && errno == ENOENT)
                continue;
        }
        if (Handle < 0) {
            FError = OpenError(errno);
            return false;
        }
        if (FlockUninterrupted(Handle, LOCK_EX | LOCK_NB) != 0) {
            const bool Held = errno == EWOULDBLOCK;
            // A file made for a lock that cannot be had here is not left behind.
            if (!Held && Made)
                ::unlink(Name.constData());
            ::close(Handle);
            FError = Held ? leHeld : leUnsupported;
            return false;
        }
        if (!StillNamed(Handle, Name)) {
            ::close(Handle);
            continue;
        }
        if (!Rewrite(Handle, HolderText())) {
            ::unlink(Name.constData());
            ::close(Handle);
            FError = leUnknown;
            return false;
        }
        FHandle = Handle;
        FError = leNone;
        return true;
    }
    FError = leHeld;
    return false;
}
