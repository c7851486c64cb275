#include "data/DataStream.h"

#include "platform/core/WriteFailure.h"

#include "platform/core/Exceptions.h"

#include <QDir>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype BufferSize = 256 * 1024;

}  // namespace

TDataReader::TDataReader(QIODevice &Device, const QString &FileName)
    : FDevice(Device), FFileName(FileName), FSize(Device.size()), FBufferPos(Device.pos())
{
}

void TDataReader::Damaged(const QString &Reason) const
{
    throw EReadError(QStringLiteral("Die Datei \"%1\" ist beschädigt: %2 (bei Byte %3).")
                         .arg(QDir::toNativeSeparators(FFileName), Reason)
                         .arg(Pos()));
}

void TDataReader::Fill()
{
    FBufferPos += FBuffer.size();
    FOffset = 0;
    const qsizetype wanted = std::min<qint64>(BufferSize, FSize - FBufferPos);
    FBuffer.resize(wanted);
    if (FDevice.read(FBuffer.data(), wanted) != wanted)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                              .arg(QDir::toNativeSeparators(FFileName), FDevice.errorString()));
}

void TDataReader::Read(char *Data, qint64 Count)
{
    if (Count < 0 || Count > Remaining())
        Damaged(QStringLiteral("sie endet mitten in einem Feld"));
    while (Count > 0) {
        if (FOffset == FBuffer.size())
            Fill();
        const qsizetype n = std::min<qint64>(Count, FBuffer.size() - FOffset);
        std::memcpy(Data, FBuffer.constData() + FOffset, static_cast<std::size_t>(n));
        FOffset += n;
        Data += n;
        Count -= n;
    }
}

void TDataReader::Skip(qint64 Count)
{
    if (Count < 0 || Count > Remaining())
        Damaged(QStringLiteral("sie endet mitten in einem Feld"));
    Seek(Pos() + Count);
}

void TDataReader::Seek(qint64 Position)
{
    if (Position < 0 || Position > FSize)
        Damaged(QStringLiteral("sie endet vor Byte %1").arg(Position));
    if (Position >= FBufferPos && Position <= FBufferPos + FBuffer.size()) {
        FOffset = Position - FBufferPos;
        return;
    }
    if (!FDevice.seek(Position))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                              .arg(QDir::toNativeSeparators(FFileName), FDevice.errorString()));
    FBuffer.resize(0);
    FBufferPos = Position;
    FOffset = 0;
}

void TDataWriter::AddTarget(QIODevice &Device, const QString &FileName)
{
    FTargets.push_back({&Device, FileName});
}

void TDataWriter::Write(const char *Data, qint64 Count)
{
    FBuffer.append(Data, Count);
    if (FBuffer.size() >= BufferSize)
        Flush();
}

void TDataWriter::Flush()
{
    for (const TTarget &target : FTargets)
        if (target.Device->write(FBuffer) != FBuffer.size())
            throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                  .arg(QDir::toNativeSeparators(target.FileName),
                                       WriteFailureReason(target.FileName, target.Device->errorString())));
    FBuffer.resize(0);
}
