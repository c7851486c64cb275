#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Files for the hex viewer tests. Large files are sparse: a file of many
// gigabytes takes only the disk space of the bytes planted in it.

// A new file of Size bytes in a fresh folder, zero except for the pieces
// planted at their offsets.
QString SparseFile(qint64 Size, const std::vector<std::pair<qint64, QByteArray>> &Pieces = {});

// A new file holding Bytes.
QString SmallFile(const QByteArray &Bytes);

// The bytes 0, 1, 2, ... Count - 1, each modulo 256.
QByteArray Counting(int Count);
