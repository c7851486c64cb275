#include "data/DataFields.h"

#include "data/DataStream.h"
#include "data/ScrambledString.h"

#include <QtEndian>

namespace {

qint32 ReadStringLength(TDataReader &Stream)
{
    return ReadLength(Stream, 2, QStringLiteral("Länge"));
}

}  // namespace

qint32 ReadLength(TDataReader &Stream, qint64 UnitSize, const QString &What)
{
    const qint32 length = ReadStreamInteger(Stream);
    if (length < 0 || length > Stream.Remaining() / UnitSize)
        Stream.Damaged(QStringLiteral("unmögliche %1 %2").arg(What).arg(length));
    return length;
}

void SkipStreamString(TDataReader &Stream)
{
    Stream.Skip(2 * qint64(ReadStringLength(Stream)));
}

void WriteScrambled(TDataWriter &Stream, const QByteArray &Data)
{
    WriteStreamInteger(Stream, static_cast<qint32>(Data.size() / 2));
    Stream.Write(Data.constData(), Data.size());
}

qint32 ReadStreamInteger(TDataReader &Stream)
{
    char field[4];
    Stream.Read(field, 4);
    return qFromLittleEndian<qint32>(field);
}

void WriteStreamInteger(TDataWriter &Stream, qint32 Value)
{
    char field[4];
    qToLittleEndian<qint32>(Value, field);
    Stream.Write(field, 4);
}

TColor ReadStreamColor(TDataReader &Stream)
{
    return ReadStreamInteger(Stream);
}

void WriteStreamColor(TDataWriter &Stream, TColor Value)
{
    WriteStreamInteger(Stream, Value);
}

void ReadStreamString(TDataReader &Stream, QString &Into)
{
    const qint32 length = ReadStringLength(Stream);
    Into.resize(length);
    char *data = reinterpret_cast<char *>(Into.data());
    Stream.Read(data, 2 * qint64(length));
    ScrambleData(data, 2 * qsizetype(length));
    qFromLittleEndian<char16_t>(data, length, data);
}

QString ReadStreamString(TDataReader &Stream)
{
    QString result;
    ReadStreamString(Stream, result);
    return result;
}

void WriteStreamString(TDataWriter &Stream, const QString &S)
{
    WriteScrambled(Stream, ScrambleString(S));
}
