#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing the files a test works with.

// The whole file; empty when it cannot be read.
QByteArray Contents(const QString &FileName);

// Writes Bytes as the whole file; fails the test when that does not work.
void Plant(const QString &FileName, const QByteArray &Bytes);

// The file's permission bits, as the system keeps them; -1 when missing.
int Mode(const QString &FileName);
