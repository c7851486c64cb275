#pragma once

#include "data/DataStream.h"
#include "platform/core/Colors.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtEndian>

class TDataWriter;

// The data file's fields. All integers are 32-bit signed little-endian;
// strings are scrambled strings (data/ScrambledString.h). A string read from
// a file must have a length within what remains of the file; a negative one,
// or one that reaches past the end, raises EReadError.
inline qint32 ReadStreamInteger(TDataReader &Stream)
{
    char field[4];
    Stream.Read(field, 4);
    return qFromLittleEndian<qint32>(field);
}
void WriteStreamInteger(TDataWriter &Stream, qint32 Value);
TColor ReadStreamColor(TDataReader &Stream);
void WriteStreamColor(TDataWriter &Stream, TColor Value);
QString ReadStreamString(TDataReader &Stream);
void WriteStreamString(TDataWriter &Stream, const QString &S);
// Steps over a string without decoding it.
void SkipStreamString(TDataReader &Stream);
// Writes a string whose scrambled data bytes are Data.
void WriteScrambled(TDataWriter &Stream, const QByteArray &Data);
// Raises EReadError: the length or count field What has an impossible
// value.
[[noreturn]] void ImpossibleLength(const TDataReader &Stream, QStringView What, qint32 Length);
// Reads a length or count field that must be at least 0 and leave room for
// that many units of UnitSize bytes; else the file is damaged. What names
// the field in the message; its length is counted only for that, since
// this runs for every field of a file.
inline qint32 ReadLength(TDataReader &Stream, qint64 UnitSize, const char16_t *What)
{
    const qint32 length = ReadStreamInteger(Stream);
    if (length < 0 || length * UnitSize > Stream.Remaining())
        ImpossibleLength(Stream, QStringView(What), length);
    return length;
}
// Reads the length field of a string.
inline qint32 ReadStringLength(TDataReader &Stream)
{
    return ReadLength(Stream, 2, u"Länge");
}

// Reads a string and hands its scrambled data bytes to
// Use(const char *Data, qint32 Length) in one piece, without a copy where
// they stand in one block of the reader. Length is in code units; Data is
// not used when it is 0.
template <typename TUse> void ReadScrambledString(TDataReader &Stream, TUse &&Use)
{
    const qint32 length = ReadStringLength(Stream);
    if (length == 0)
        return Use(nullptr, 0);
    if (const char *data = Stream.Take(2 * qint64(length)))
        return Use(data, length);
    QByteArray data(2 * qsizetype(length), Qt::Uninitialized);
    Stream.Read(data.data(), data.size());
    Use(data.constData(), length);
}

// The number 482596 that every data file begins with.
inline constexpr qint32 DataFileMagic = 0x00075D24;
