/*
 * Makes the working copy of a data file. A candidate opens the source, records its identity and
 * change time, and copies it on a background thread into a unique temporary file in the data
 * folder. Finish joins that thread, rethrows a copy failure and rewinds the copy. CopiedFrom tells
 * whether the copy matches the file as it stood when it was opened, and Install renames the copy
 * over the working copy. The bytes are copied within the system where possible, else through a
 * one-megabyte buffer.
 */
#include "data/WorkingCopy.h"

#include "data/ProgramState.h"
#include "platform/core/Exceptions.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SystemErrorText.h"
#include "platform/core/TempFile.h"
#include "platform/core/WriteFailure.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString NativeName(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

[[noreturn]] void ReadFailed(const QString &FileName, const QString &Reason)
{
    throw EInOutError(
        QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(NativeName(FileName), Reason));
}

[[noreturn]] void WriteFailed(const QFile &Dest, const QString &Reason)
{
    throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht geschrieben werden: %2")
                          .arg(NativeName(Dest.fileName()), WriteFailureReason(Dest.fileName(), Reason)));
}

// Copies the bytes through the program's memory; the number of bytes
// copied.
qint64 CopyThroughMemory(QFile &Source, QFile &Dest, const QString &FileName)
{
    constexpr qint64 ChunkSize = 1024 * 1024;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        // read answers -1 on an error and 0 at the end of the file.
        const qint64 got = Source.read(chunk.data(), ChunkSize);
        if (got < 0)
            ReadFailed(FileName, Source.errorString());
        if (got == 0)
            return copied;
        // A short write counts as a failure.
        if (Dest.write(chunk.constData(), got) != got)
            WriteFailed(Dest, Dest.errorString());
        copied += got;
    }
}

// Copies the bytes within the system, which shares them between the two
// files where the file system can. False, with nothing copied, where the
// system cannot copy between these files (or copies nothing of a file that
// has bytes); then the caller copies itself. Sets Copied to the number of
// bytes copied. The positions of both files stay at their start.
bool CopyInSystem(QFile &Source, QFile &Dest, const QString &FileName, qint64 &Copied)
{
    // Passing explicit offsets leaves both file positions untouched, so a copy through memory that
    // follows still starts at byte 0.
    loff_t in = 0;
    loff_t out = 0;
    for (;;) {
        // Each call copies at most 1 << 30 bytes; the loop goes on until a call answers 0.
        const ssize_t copied = ::copy_file_range(Source.handle(), &in, Dest.handle(), &out,
                                                 std::size_t(1) << 30, 0);
        if (copied > 0)
            continue;
        if (copied == 0) {
            Copied = in;
            // For example, a 5000-byte source whose first call answers 0 leaves in at 0, so false
            // is answered and the caller copies through memory.
            return in > 0 || Source.size() == 0;
        }
        const int error = errno;
        // These errors fall back only while nothing has been copied; after that, every error is
        // raised.
        if (in == 0 && (error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP))
            return false;
        const QString reason = SystemErrorText(error);
        // EIO is reported as a read failure of the source; every other error is reported as a
        // write failure of the copy.
        if (error == EIO)
            ReadFailed(FileName, reason);
        WriteFailed(Dest, reason);
    }
}

// The number of bytes copied.
qint64 CopyContents(QFile &Source, QFile &Dest, const QString &FileName)
{
    qint64 copied = 0;
    if (!CopyInSystem(Source, Dest, FileName, copied))
        copied = CopyThroughMemory(Source, Dest, FileName);
    return copied;
}

}  // namespace

QString WorkingCopyName()
{
    return DataDir + QStringLiteral("temp.bak");
}

TWorkingCopyCandidate::TWorkingCopyCandidate(const QString &FileName) : FFileName(FileName), FSource(FileName)
{
    if (const QString reason = OpenRegularFile(FSource); !reason.isEmpty())
        throw EInOutError(
            QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2").arg(NativeName(FileName), reason));
    // The state is taken right after opening and before the thread starts, so CopiedFrom can check
    // it against later states.
    FSourceState = StateOf(FSource);
    FCopy.setFileName(CreateUniqueTempFile(DataDir, QStringLiteral("~")));
    // Until the copy is under way, a failure takes it away with it; from
    // then on the destructor does.
    TTempFileGuard guard(FCopy.fileName());
    if (!FCopy.open(QIODevice::ReadWrite))
        throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht angelegt werden: %2")
                              .arg(NativeName(FCopy.fileName()),
                                   WriteFailureReason(FCopy.fileName(), FCopy.errorString())));
    MarkTempFileInUse(FCopy.handle(), FCopy.fileName());
    // The thread works on FSource, FCopy and FCopied until Finish or the destructor joins it.
    FThread = std::thread(&TWorkingCopyCandidate::Copy, this);
    guard.Keep();
}

TWorkingCopyCandidate::~TWorkingCopyCandidate()
{
    // The thread is joined before the copy is removed, so it is no longer writing to it.
    if (FThread.joinable())
        FThread.join();
    if (!FInstalled)
        QFile::remove(FCopy.fileName());
}

void TWorkingCopyCandidate::Copy()
{
    try {
        FCopied = CopyContents(FSource, FCopy, FFileName);
    } catch (...) {
        // The failure is kept for Finish to rethrow on the calling thread.
        FFailure = std::current_exception();
    }
}

void TWorkingCopyCandidate::Finish()
{
    if (FThread.joinable())
        FThread.join();
    if (FFailure)
        std::rethrow_exception(FFailure);
    if (!FCopy.flush() || !FCopy.seek(0))
        WriteFailed(FCopy, FCopy.errorString());
}

TWorkingCopyCandidate::TFileState TWorkingCopyCandidate::StateOf(const QFile &File)
{
    struct stat status { };
    if (!File.isOpen() || ::fstat(File.handle(), &status) != 0)
        return {};
    // The change time is held in nanoseconds: seconds times 1000000000 plus nanoseconds.
    return {TFileIdentity::Of(status), qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
}

bool TWorkingCopyCandidate::CopiedFrom(const QFile &Read) const
{
    // Exists is required so that two empty states, as StateOf gives for an unopened file, cannot
    // count as a match.
    return FSourceState.Identity.Exists && StateOf(Read) == FSourceState && StateOf(FSource) == FSourceState
        && FCopied == FSourceState.Identity.Size;
}

void TWorkingCopyCandidate::Install()
{
    // The copy is closed before it is renamed.
    FCopy.close();
    const QString workingCopy = WorkingCopyName();
    const QString aside = workingCopy + QStringLiteral(".old");
    const auto fail = [&workingCopy] {
        throw EInOutError(
            QStringLiteral("Die Arbeitskopie \"%1\" kann nicht ersetzt werden.").arg(NativeName(workingCopy)));
    };
    // A leftover ".old" is removed first, so that the old working copy can be moved to that name.
    QFile::remove(aside);
    if (QFileInfo::exists(workingCopy) && !QFile::rename(workingCopy, aside))
        fail();
    if (!QFile::rename(FCopy.fileName(), workingCopy)) {
        // The old working copy is put back when the new one cannot take its name.
        QFile::rename(aside, workingCopy);
        fail();
    }
    QFile::remove(aside);
    // Once installed, the copy is no longer removed by the destructor.
    FInstalled = true;
}
