#include "data/WorkingCopy.h"

#include "data/ProgramState.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TempFile.h"
#include "platform/core/WriteFailure.h"

#include <QDir>
#include <QFileInfo>

#include <linux/fs.h>
#include <sys/ioctl.h>

namespace {

QString NativeName(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

[[noreturn]] void WriteFailed(const QFile &Dest, const QString &Reason)
{
    throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht geschrieben werden: %2")
                          .arg(NativeName(Dest.fileName()), WriteFailureReason(Dest.fileName(), Reason)));
}

// Makes Dest a clone of Source where the file system can: both files share
// their blocks until either is changed. False, with Dest left empty,
// elsewhere.
bool Clone(const QFile &Source, const QFile &Dest)
{
    return ::ioctl(Dest.handle(), FICLONE, Source.handle()) == 0;
}

}  // namespace

QString WorkingCopyName()
{
    return DataDir + QStringLiteral("temp.bak");
}

TWorkingCopyCandidate::TWorkingCopyCandidate(const QString &FileName) : FSource(FileName)
{
    if (!FSource.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2")
                              .arg(NativeName(FileName), FSource.errorString()));
    FCopy.setFileName(CreateUniqueTempFile(DataDir, QStringLiteral("~")));
    if (!FCopy.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht angelegt werden: %2")
                              .arg(NativeName(FCopy.fileName()),
                                   WriteFailureReason(FCopy.fileName(), FCopy.errorString())));
    MarkTempFileInUse(FCopy.handle(), FCopy.fileName());
    if (Clone(FSource, FCopy)) {
        FReader = std::make_unique<TDataReader>(FCopy, FileName);
        return;
    }
    FReader = std::make_unique<TDataReader>(FSource, FileName);
    FReader->CopyTo([this](const char *Data, qint64 Count) {
        if (FCopy.write(Data, Count) != Count)
            WriteFailed(FCopy, FCopy.errorString());
    });
}

TWorkingCopyCandidate::~TWorkingCopyCandidate()
{
    if (!FInstalled)
        QFile::remove(FCopy.fileName());
}

void TWorkingCopyCandidate::Install()
{
    FReader->Seek(FReader->Size());
    FCopy.close();
    const QString workingCopy = WorkingCopyName();
    const QString aside = workingCopy + QStringLiteral(".old");
    const auto fail = [&workingCopy] {
        throw EInOutError(
            QStringLiteral("Die Arbeitskopie \"%1\" kann nicht ersetzt werden.").arg(NativeName(workingCopy)));
    };
    QFile::remove(aside);
    if (QFileInfo::exists(workingCopy) && !QFile::rename(workingCopy, aside))
        fail();
    if (!QFile::rename(FCopy.fileName(), workingCopy)) {
        QFile::rename(aside, workingCopy);
        fail();
    }
    QFile::remove(aside);
    FInstalled = true;
}
