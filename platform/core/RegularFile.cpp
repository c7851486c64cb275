/*
 * Opens a file by name for reading, keeps it only when what was opened is a regular file, and
 * hands its descriptor to the QFile. The result is empty on success, or a message on failure.
 */
#include "platform/core/RegularFile.h"

#include "platform/core/SystemErrorText.h"
#include "platform/core/Uninterrupted.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString OpenRegularFile(QFile &File)
{
    // The type is checked on what was opened, not on the name.
    const int handle = OpenUninterrupted(QFile::encodeName(File.fileName()), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // O_NONBLOCK stops the open from waiting on a pipe that has no writer. It is cleared again
    // before the QFile takes the handle, so later reads block as usual.
    if (handle < 0)
        return SystemErrorText(errno);
    // Each failing branch below falls through to close the handle. Only a successful File.open
    // keeps it, and AutoCloseHandle then leaves closing it to the QFile.
    struct stat info { };
    QString reason;
    if (::fstat(handle, &info) != 0)
        reason = SystemErrorText(errno);
    else if (!S_ISREG(info.st_mode))
        reason = QStringLiteral("Sie ist keine gewöhnliche Datei, sondern ein Ordner, ein Gerät oder eine Pipe.");
    else if (::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0)
        reason = SystemErrorText(errno);
    else if (!File.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        reason = File.errorString();
    else
        return QString();
    ::close(handle);
    return reason;
}
