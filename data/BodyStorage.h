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

// The text of FileName with every line followed by CR LF. Raises EInOutError.
QString LoadTextFromFile(const QString &FileName);
// Replaces FileName by the lines of Text (split at CR, LF or CR LF), each
// followed by CR LF, in UTF-8. Raises EInOutError.
void SaveTextToFile(const QString &FileName, const QString &Text);
