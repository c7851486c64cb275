#include "platform/core/WriteFailure.h"

#include "platform/core/SystemErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

namespace {

// Less than this is no room for a data file's next block.
constexpr qint64 NearlyFull = 4096;

// Qt's own error texts are the system's words for the error number at the
// time of the failure, which may have changed since.
bool SaysFull(const QString &SystemText)
{
    for (const int Error : {ENOSPC, EDQUOT})
        if (SystemText.contains(SystemOwnErrorText(Error), Qt::CaseInsensitive))
            return true;
    return false;
}

bool DeviceFull(const QString &Folder, const QString &SystemText, int Error)
{
    if (Error == ENOSPC || Error == EDQUOT || SaysFull(SystemText))
        return true;
    const QStorageInfo Storage(Folder);
    return Storage.isValid() && Storage.isReady() && !Storage.isReadOnly() && Storage.bytesAvailable() >= 0
           && Storage.bytesAvailable() < NearlyFull;
}

}  // namespace

QString WriteFailureReason(const QString &FileName, const QString &SystemText)
{
    const int Error = errno;
    return WriteFailureReason(FileName, SystemText, Error);
}

QString WriteFailureReason(const QString &FileName, const QString &SystemText, int Error)
{
    const QString Folder = QFileInfo(FileName).absolutePath();
    if (!DeviceFull(Folder, SystemText, Error))
        return Error != 0 && SystemText == SystemOwnErrorText(Error) ? SystemErrorText(Error) : SystemText;
    return QStringLiteral("Auf dem Datenträger ist kein Speicherplatz mehr frei (Ordner \"%1\"). Bitte schaffen "
                          "Sie dort Platz und versuchen Sie es erneut.")
        .arg(QDir::toNativeSeparators(Folder));
}
