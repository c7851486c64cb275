#include "data/WorkingCopy.h"

#include "data/ProgramState.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TempFile.h"
#include "platform/core/WriteFailure.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString NativeName(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

void CopyContents(QFile &Source, QFile &Dest, const QString &FileName)
{
    constexpr qint64 ChunkSize = 1024 * 1024;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = Source.read(chunk.data(), ChunkSize);
        if (got < 0)
            throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                                  .arg(NativeName(FileName), Source.errorString()));
        if (got == 0)
            return;
        if (Dest.write(chunk.constData(), got) != got)
            throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht geschrieben werden: %2")
                                  .arg(NativeName(Dest.fileName()),
                                       WriteFailureReason(Dest.fileName(), Dest.errorString())));
    }
}

// Moves the loaded file's copy into the place of the working copy. Neither
// rename replaces an existing file: the system would then force the new
// file's data to disk, which a working copy does not need. The old working

}  // namespace

QString WorkingCopyName()
{
    return DataDir + QStringLiteral("temp.bak");
}

TWorkingCopyCandidate::TWorkingCopyCandidate(const QString &FileName)
{
    QFile source(FileName);
    if (!source.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2")
                              .arg(NativeName(FileName), source.errorString()));
    FCopy.setFileName(CreateUniqueTempFile(DataDir, QStringLiteral("~")));
    if (!FCopy.open(QIODevice::ReadWrite))
        throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht angelegt werden: %2")
                              .arg(NativeName(FCopy.fileName()),
                                   WriteFailureReason(FCopy.fileName(), FCopy.errorString())));
    MarkTempFileInUse(FCopy.handle(), FCopy.fileName());
    CopyContents(source, FCopy, FileName);
    if (!FCopy.flush() || !FCopy.seek(0))
        throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht geschrieben werden: %2")
                              .arg(NativeName(FCopy.fileName()),
                                   WriteFailureReason(FCopy.fileName(), FCopy.errorString())));
}

TWorkingCopyCandidate::~TWorkingCopyCandidate()
{
    if (!FInstalled)
        QFile::remove(FCopy.fileName());
}

void TWorkingCopyCandidate::Install()
{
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
