/*
 * Reads and writes the data file's integer, colour and string fields. Integers are four
 * little-endian bytes, and colours travel as integers. Strings are a code-unit count followed by
 * scrambled UTF-16 bytes.
 */
#include "data/DataFields.h"

#include "data/DataStream.h"
#include "data/ScrambledString.h"

#include <QtEndian>

void ImpossibleLength(const TDataReader &Stream, QStringView What, qint32 Length)
{
    Stream.Damaged(QStringLiteral("unmögliche %1 %2").arg(What).arg(Length));
}

void SkipStreamString(TDataReader &Stream)
{
    // The length counts code units of two bytes each, so 5 skips 10 bytes.
    Stream.Skip(2 * qint64(ReadStringLength(Stream)));
}

void WriteScrambled(TDataWriter &Stream, const QByteArray &Data)
{
    // The field holds code units, half the byte count.
    WriteStreamInteger(Stream, static_cast<qint32>(Data.size() / 2));
    Stream.Write(Data.constData(), Data.size());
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

QString ReadStreamString(TDataReader &Stream)
{
    QString result;
    ReadScrambledString(Stream, [&result](const char *Data, qint32 Length) {
        // An empty string leaves result null, and UnscrambleTo is never handed a null Data.
        if (Length == 0)
            return;
        result = QString(Length, Qt::Uninitialized);
        UnscrambleTo(Data, Length, result.data());
    });
    return result;
}

void WriteStreamString(TDataWriter &Stream, const QString &S)
{
    WriteScrambled(Stream, ScrambleString(S));
}
