#pragma once

#include <QString>

// Where bodies are kept: the working copy and the body files.

// S := the string at Position of the working copy FileName. False, with S
// empty, when the file is missing or ends before the string: the body's
// source is gone.
bool ReadBodyFromBackup(const QString &FileName, QString &S, qint64 Position);

// A new, empty body file "$XXXX.tmp" in the data folder; its full path.
// Raises EOSError when it cannot be created.
QString CreateTempFileName();

// Text as lines each followed by CR LF: every line break (CR, LF or CR LF)
// becomes CR LF, and a last line without one gets it. For QString and
// QByteArray (UTF-8).
template <typename TText>
TText WithCrLfLines(const TText &Text);

// The text of FileName with every line followed by CR LF. Raises EInOutError.
QString LoadTextFromFile(const QString &FileName);
// Replaces FileName by the lines of Text (split at CR, LF or CR LF), each
// followed by CR LF, in UTF-8. The file is replaced whole or, when the write
// fails, left as it was; it is not forced to disk, since after a crash no
// body file is read again. Raises EInOutError or EOSError.
void SaveTextToFile(const QString &FileName, const QString &Text);
