#pragma once

#include "platform/core/Colors.h"

#include <QByteArray>
#include <QString>

class TDataReader;
class TDataWriter;

// The data file's fields. All integers are 32-bit signed little-endian;
// strings are scrambled strings (data/ScrambledString.h). A string read from
// a file must have a length within what remains of the file; a negative one,
// or one that reaches past the end, raises EReadError.
qint32 ReadStreamInteger(TDataReader &Stream);
void WriteStreamInteger(TDataWriter &Stream, qint32 Value);
TColor ReadStreamColor(TDataReader &Stream);
void WriteStreamColor(TDataWriter &Stream, TColor Value);
QString ReadStreamString(TDataReader &Stream);
// Reads a string into Into, reusing its buffer when Into is not shared.
void ReadStreamString(TDataReader &Stream, QString &Into);
void WriteStreamString(TDataWriter &Stream, const QString &S);
// Steps over a string without decoding it.
void SkipStreamString(TDataReader &Stream);
// Writes a string whose scrambled data bytes are Data.
void WriteScrambled(TDataWriter &Stream, const QByteArray &Data);
// Reads a length or count field that must be at least 0 and leave room for
// that many units of UnitSize bytes; else the file is damaged. What names
// the field in the message.
qint32 ReadLength(TDataReader &Stream, qint64 UnitSize, const QString &What);

// The number 482596 that every data file begins with.
inline constexpr qint32 DataFileMagic = 0x00075D24;
