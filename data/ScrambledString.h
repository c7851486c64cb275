#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// A scrambled string (the string form of the data file) is a 32-bit
// little-endian length L in UTF-16 code units followed by the 2 × L bytes of
// its UTF-16LE code units, XORed with ScrambleKey.

// XORs Size bytes of Data with the scramble key, the key index starting at 0.
// Its own inverse.
void ScrambleData(char *Data, qsizetype Size);

// Unscrambles the Length UTF-16 code units whose scrambled data bytes are
// Data into the 2 × Length bytes at Out (code units in the host's byte
// order), which do not overlap Data. With a Length of 0, Data may be null.
void UnscrambleTo(const char *Data, qsizetype Length, void *Out);
// The same into Latin-1 characters; false, with Out undefined, when a code
// unit is above 0xFF.
bool UnscrambleToLatin1(const char *Data, qsizetype Length, char *Out);

// The scrambled data bytes of Source (without the length).
QByteArray ScrambleString(const QString &Source);
// The string whose scrambled data bytes are Data; an odd last byte is
// dropped.
QString UnscrambleString(QByteArrayView Data);

// Reads the scrambled data bytes of the string whose length field stands at
// Position of the open File. A length of 0 or less gives no bytes. False when
// the file ends before the length field or its data.
bool ReadStringAt(QIODevice &File, qint64 Position, QByteArray &Data);
