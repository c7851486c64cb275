/*
 * Supplies the bytes of a hex view, either from a file read on demand or from a copy held in
 * memory. Every Read first clips its request to the source size through Available, and ReadBytes
 * builds a byte array on top of any Read. The file source answers the questions about zero runs
 * through the platform's queries for holes in sparse files.
 */
#include "viewers/HexByteSource.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileHoles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// The message shows the file name with the platform's native separators.
QString CannotOpen(const QString &FileName, const QString &Reason)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2")
        .arg(QDir::toNativeSeparators(FileName), Reason);
}

// The part of Count bytes from Pos that lies inside a source of Size bytes.
qint64 Available(qint64 Size, qint64 Pos, qint64 Count)
{
    // Example: Size 10, Pos 8 and Count 5 give 2; Pos 10 or a Count of 0 gives 0.
    if (Pos < 0 || Pos >= Size || Count < 1)
        return 0;
    return std::min(Count, Size - Pos);
}

}  // namespace

THexByteSource::~THexByteSource() = default;

QByteArray THexByteSource::ReadBytes(qint64 Pos, qint64 Count)
{
    // The array is sized for the clipped count and then cut to what Read actually copied, so a
    // short read leaves no uninitialised bytes in the result.
    QByteArray Result(Available(Size(), Pos, Count), Qt::Uninitialized);
    Result.truncate(Read(Pos, Result.data(), Result.size()));
    return Result;
}

// Without knowledge of holes, any position may hold data, and no zero run is known before the end.
qint64 THexByteSource::DataFrom(qint64 Pos)
{
    return Pos;
}

qint64 THexByteSource::ZerosFrom(qint64)
{
    return Size();
}

THexFileSource::THexFileSource(const QString &FileName) : FFile(FileName)
{
    // A pipe or a device would block the open or never end; only what is
    // known to be a regular file is opened, and checked again once open.
    const QFileInfo Info(FileName);
    if (!Info.exists())
        throw EInOutError(CannotOpen(FileName, QStringLiteral("Die Datei existiert nicht.")));
    if (!Info.isFile())
        throw EInOutError(CannotOpen(FileName, QStringLiteral("Das ist keine gewöhnliche Datei.")));
    // Unbuffered makes reads go straight to the file instead of through QFile's own buffer.
    if (!FFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EInOutError(CannotOpen(FileName, FFile.errorString()));
    if (FFile.isSequential())
        throw EInOutError(CannotOpen(FileName, QStringLiteral("Das ist keine gewöhnliche Datei.")));
    // The size is read once; later growth or shrinking of the file is not seen, and every Read
    // clips to this value.
    FSize = FFile.size();
}

qint64 THexFileSource::Read(qint64 Pos, char *Buffer, qint64 Count)
{
    Count = Available(FSize, Pos, Count);
    if (Count == 0 || !FFile.seek(Pos))
        return 0;
    qint64 Done = 0;
    // read may return fewer bytes than asked for, so the loop continues until Count bytes are in
    // or read returns 0 or an error; the bytes got so far are returned.
    while (Done < Count) {
        const qint64 Got = FFile.read(Buffer + Done, Count - Done);
        if (Got <= 0)
            break;
        Done += Got;
    }
    return Done;
}

qint64 THexFileSource::DataFrom(qint64 Pos)
{
    // Capped at FSize so the answer never lies past the end of the source.
    return std::min(NextDataOffset(FFile, Pos), FSize);
}

qint64 THexFileSource::ZerosFrom(qint64 Pos)
{
    return std::min(NextHoleOffset(FFile, Pos), FSize);
}

qint64 THexMemorySource::Read(qint64 Pos, char *Buffer, qint64 Count)
{
    Count = Available(FBytes.size(), Pos, Count);
    if (Count > 0)
        std::memcpy(Buffer, FBytes.constData() + Pos, static_cast<size_t>(Count));
    return Count;
}
