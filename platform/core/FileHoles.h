#pragma once

#include <QFile>

// The holes of a sparse file: ranges that were never written and read as
// zeros. A reader that looks for something other than zeros may skip them.
// Where the system cannot tell, the whole file counts as data. The file's
// position for reading stays where it was.

// The first offset at or after Pos that may hold data; the file's size when
// only a hole follows.
qint64 NextDataOffset(QFile &File, qint64 Pos);

// The first offset at or after Pos where a hole begins; the file's size
// when there is none.
qint64 NextHoleOffset(QFile &File, qint64 Pos);
