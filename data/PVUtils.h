#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// Storage routines shared by the entries and the data file: the scrambled
// strings, bodies read from the working copy, body files and the data folder.
//
// A scrambled string (the string form of the data file) is a 32-bit
// little-endian length L in UTF-16 code units followed by the 2 × L bytes of
// its UTF-16LE code units, XORed with ScrambleKey.

// XORs Size bytes of Data with the scramble key, the key index starting at 0.
// Its own inverse.
void ScrambleData(char *Data, qsizetype Size);

// The scrambled data bytes of Source (without the length).
QByteArray ScrambleString(const QString &Source);
// The string whose scrambled data bytes are Data; an odd last byte is
// dropped.
QString UnscrambleString(QByteArrayView Data);

// Reads the scrambled data bytes of the string whose length field stands at
// Position of the open File. A length of 0 or less gives no bytes. False when
// the file ends before the length field or its data.
bool ReadStringAt(QIODevice &File, qint64 Position, QByteArray &Data);

// S := the string at Position of the working copy FileName. False, with S
// empty, when the file is missing or ends before the string: the body's
// source is gone.
bool ReadBodyFromBackup(const QString &FileName, QString &S, qint64 Position);

// A new, empty body file "$XXXX.tmp" in the data folder; its full path.
// Raises EOSError when it cannot be created.
QString CreateTempFileName();

// The text of FileName with every line followed by CR LF. Raises EInOutError.
QString LoadTextFromFile(const QString &FileName);
// Replaces FileName by the lines of Text (split at CR, LF or CR LF), each
// followed by CR LF, in UTF-8. Raises EInOutError.
void SaveTextToFile(const QString &FileName, const QString &Text);

// The system's shared application data folder; empty when unknown.
QString GetCommonAppDataDir();
// The data folder with a trailing separator: the shared application data
// folder + "Zentavo/Plenvo/", or the executable's folder when the former is
// unknown. A missing data folder is created with its parents, its last
// folder readable by its owner only (mode 0700). Raises EInOutError when it
// cannot be created.
QString GetDataDir();
