#include "data/WorkingCopy.h"

#include "data/ProgramState.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TempFile.h"
#include "platform/core/WriteFailure.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <linux/fs.h>
#include <mutex>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace {

QString NativeName(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

}  // namespace

// Writes blocks to a file in a thread of its own, one block at a time.
class TBlockWriter {
public:
    explicit TBlockWriter(int Handle) : FHandle(Handle), FThread([this] { Run(); }) { }
    ~TBlockWriter()
    {
        {
            const std::lock_guard lock(FMutex);
            FStop = true;
        }
        FChanged.notify_all();
        FThread.join();
    }
    TBlockWriter(const TBlockWriter &) = delete;
    TBlockWriter &operator=(const TBlockWriter &) = delete;

    // Waits until the block before is written, then starts writing Count
    // bytes at Data, which stay as they are until the next call. The system
    // error of a failed write, else 0.
    int Write(const char *Data, qint64 Count)
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FCount == 0; });
        if (FError == 0) {
            FData = Data;
            FCount = Count;
            FChanged.notify_all();
        }
        return FError;
    }
    // Waits until every block is written; as Write.
    int Finish()
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FCount == 0; });
        return FError;
    }

private:
    void Run()
    {
        std::unique_lock lock(FMutex);
        for (;;) {
            FChanged.wait(lock, [this] { return FStop || FCount > 0; });
            if (FStop)
                return;
            const char *data = FData;
            qint64 count = FCount;
            lock.unlock();
            int error = 0;
            while (count > 0) {
                const ssize_t written = ::write(FHandle, data, std::size_t(count));
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0) {
                    error = written < 0 ? errno : ENOSPC;
                    break;
                }
                data += written;
                count -= written;
            }
            lock.lock();
            FError = error;
            FCount = 0;
            FChanged.notify_all();
        }
    }

    const int FHandle;
    std::mutex FMutex;
    std::condition_variable FChanged;
    const char *FData = nullptr;
    qint64 FCount = 0;
    int FError = 0;
    bool FStop = false;
    std::thread FThread;
};

namespace {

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
    FWriter = std::make_unique<TBlockWriter>(FCopy.handle());
    FReader = std::make_unique<TDataReader>(FSource, FileName);
    FReader->CopyTo([this](const char *Data, qint64 Count) { CheckWritten(FWriter->Write(Data, Count)); });
}

TWorkingCopyCandidate::~TWorkingCopyCandidate()
{
    if (!FInstalled)
        QFile::remove(FCopy.fileName());
}

void TWorkingCopyCandidate::CheckWritten(int Error) const
{
    if (Error != 0)
        throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht geschrieben werden: %2")
                              .arg(NativeName(FCopy.fileName()),
                                   WriteFailureReason(FCopy.fileName(),
                                                      QString::fromLocal8Bit(std::strerror(Error)), Error)));
}

void TWorkingCopyCandidate::Install()
{
    FReader->Seek(FReader->Size());
    if (FWriter)
        CheckWritten(FWriter->Finish());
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
