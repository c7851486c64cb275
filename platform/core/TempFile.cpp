#include "platform/core/TempFile.h"

#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int LastNumber = 0xFFFF;

QString CandidateName(const QString &Dir, const QString &Prefix, int Number)
{
    return QDir(Dir).filePath(Prefix + QString::number(Number, 16).toUpper().rightJustified(4, u'0')
                              + QStringLiteral(".tmp"));
}

[[noreturn]] void RaiseCreateError(const QString &Dir, int Error)
{
    throw EOSError(QStringLiteral("Im Ordner \"%1\" kann keine temporäre Datei angelegt werden: %2")
                       .arg(QDir::toNativeSeparators(Dir), QString::fromLocal8Bit(std::strerror(Error))));
}

}  // namespace

QString CreateUniqueTempFile(const QString &Dir, const QString &Prefix, int FirstNumber)
{
    int number = FirstNumber;
    if (number < 1 || number > LastNumber)
        number = QRandomGenerator::global()->bounded(1, LastNumber + 1);
    for (int attempt = 0; attempt < LastNumber; ++attempt) {
        const QString name = CandidateName(Dir, Prefix, number);
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            // The umask may only narrow the mode; make it exactly 0600.
            const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
            const int error = errno;
            ::close(fd);
            if (!ok) {
                QFile::remove(name);
                RaiseCreateError(Dir, error);
            }
            return name;
        }
        if (errno != EEXIST)
            RaiseCreateError(Dir, errno);
        number = number % LastNumber + 1;
    }
    RaiseCreateError(Dir, EEXIST);
}

TTempFileGuard::~TTempFileGuard()
{
    if (!FFileName.isEmpty())
        QFile::remove(FFileName);
}
