#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing the files a test works with.

// The whole file; empty when it cannot be read.
QByteArray Contents(const QString &FileName);

// Writes Bytes as the whole file; fails the test when that does not work.
void Plant(const QString &FileName, const QByteArray &Bytes);

// Writes Bytes, as many as the file holds, over it in place, as another
// program may, and gives it back its modification time: what a file system
// that keeps times in steps of a second or two (exFAT, FAT) shows when that
// write falls into the step of the one before. The file keeps its node, size
// and time; fails the test when that does not work.
void RewriteInPlace(const QString &FileName, const QByteArray &Bytes);

// The file's permission bits, as the system keeps them; -1 when missing.
int Mode(const QString &FileName);
