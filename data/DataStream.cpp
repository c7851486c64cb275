/*
 * Buffers file reads and writes for the data file code. The reader keeps one block, FBuffer, at
 * file position FBufferPos. The fast paths in the header serve bytes already held, and the Across
 * methods refill, shift or seek when a request runs past the buffer. The writer gathers bytes and,
 * at each Flush, hashes them and hands the same buffer to every target.
 */
#include "data/DataStream.h"

#include "platform/core/WriteFailure.h"

#include "platform/core/Exceptions.h"

#include <QDir>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype WriteBufferSize = 256 * 1024;

}  // namespace

// Reading starts at the device's current position; the buffer itself is made at the first fill.
TDataReader::TDataReader(QIODevice &Device, const QString &FileName, qsizetype BlockSize)
    : FDevice(Device), FFileName(FileName), FSize(Device.size()), FBlockSize(BlockSize), FBufferPos(Device.pos())
{
}

void TDataReader::Damaged(const QString &Reason) const
{
    throw EReadError(QStringLiteral("Die Datei \"%1\" ist beschädigt: %2 (bei Byte %3).")
                         .arg(QDir::toNativeSeparators(FFileName), Reason)
                         .arg(Pos()));
}

void TDataReader::CheckRemaining(qint64 Count) const
{
    if (Count < 0 || Count > Remaining())
        Damaged(QStringLiteral("sie endet mitten in einem Feld"));
}

void TDataReader::Fill()
{
    // The new buffer starts where the old one ended: FBufferPos 0 with FEnd 262144 moves to
    // 262144.
    FBufferPos += FEnd;
    FEnd = 0;
    FOffset = 0;
    FillUp();
}

void TDataReader::FillUp()
{
    if (!FBuffer) {
        // The buffer is never larger than the file: a 10 KiB file gets 10 KiB, not 256 KiB.
        FCapacity = std::min<qint64>(FBlockSize, FSize);
        FBuffer = std::make_unique_for_overwrite<char[]>(std::size_t(FCapacity));
    }
    const qint64 filled = FBufferPos + FEnd;
    // Never asks for bytes past FSize, so a short read means a device error rather than the end of
    // the file.
    const qsizetype wanted = std::min<qint64>(FCapacity - FEnd, FSize - filled);
    char *at = FBuffer.get() + FEnd;
    if (FDevice.read(at, wanted) != wanted)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                              .arg(QDir::toNativeSeparators(FFileName), FDevice.errorString()));
    FEnd += wanted;
}

void TDataReader::ReadAcross(char *Data, qint64 Count)
{
    CheckRemaining(Count);
    while (Count > 0) {
        if (FOffset == FEnd)
            Fill();
        const qsizetype n = std::min<qint64>(Count, FEnd - FOffset);
        std::memcpy(Data, FBuffer.get() + FOffset, static_cast<std::size_t>(n));
        FOffset += n;
        Data += n;
        Count -= n;
    }
}

const char *TDataReader::TakeAcross(qint64 Count)
{
    CheckRemaining(Count);
    // A run larger than the buffer cannot be given in one piece; the caller then copies it with
    // Read.
    if (Count > std::min<qint64>(FBlockSize, FSize))
        return nullptr;
    // The bytes not read yet move to the front, and the rest of the buffer
    // is filled after them.
    const qsizetype kept = FEnd - FOffset;
    if (kept > 0)
        std::memmove(FBuffer.get(), FBuffer.get() + FOffset, std::size_t(kept));
    FBufferPos += FOffset;
    FEnd = kept;
    FOffset = 0;
    // After the fill the buffer holds at least Count bytes: CheckRemaining guaranteed that many
    // remain, and Count is at most the capacity.
    FillUp();
    FOffset = Count;
    return FBuffer.get();
}

void TDataReader::SkipAcross(qint64 Count)
{
    CheckRemaining(Count);
    Seek(Pos() + Count);
}

void TDataReader::Seek(qint64 Position)
{
    if (Position < 0 || Position > FSize)
        Damaged(QStringLiteral("sie endet vor Byte %1").arg(Position));
    // A position inside the buffer, or at its end, only moves the offset. Any other position seeks
    // the device and empties the buffer, which the next read refills from there.
    if (Position >= FBufferPos && Position <= FBufferPos + FEnd) {
        FOffset = Position - FBufferPos;
        return;
    }
    if (!FDevice.seek(Position))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                              .arg(QDir::toNativeSeparators(FFileName), FDevice.errorString()));
    FBufferPos = Position;
    FEnd = 0;
    FOffset = 0;
}

void TDataWriter::AddTarget(QIODevice &Device, const QString &FileName)
{
    FTargets.push_back({&Device, FileName});
}

void TDataWriter::Write(const char *Data, qint64 Count)
{
    FBuffer.append(Data, Count);
    // Bytes gather until 256 KiB, then go out together.
    if (FBuffer.size() >= WriteBufferSize)
        Flush();
}

void TDataWriter::Flush()
{
    // The hash is taken once per flush, for all targets together.
    FContent.Add(FBuffer.constData(), FBuffer.size());
    for (const TTarget &target : FTargets)
        if (target.Device->write(FBuffer) != FBuffer.size())
            throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                  .arg(QDir::toNativeSeparators(target.FileName),
                                       WriteFailureReason(target.FileName, target.Device->errorString())));
    // The buffer is cleared only after every target has taken it.
    FBuffer.resize(0);
}
