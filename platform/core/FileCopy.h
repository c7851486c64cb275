#pragma once

#include <QString>

// Copies what is left to read of the open file Source into the open file
// Target, gives Target Source's mode where the file system keeps modes and
// forces it to disk. 0, or the system's error.
int CopyFileContents(int Source, int Target);

// Copies the file From to To, a name that no file has. The bytes go to a
// temporary file beside To (see CreateUniqueTempFile), marked as in use
// and forced to disk, which then takes the name To by MoveToNewName: a file
// that took To meanwhile is never replaced, and the copy outlasts a crash
// of the system that follows. To holds part of the copy only while the
// bytes are copied there, on a file system that can give a file a new name
// no other way. 0 when copied; EEXIST when To is taken; else an error number
// of the system's. Whenever it fails, nothing is left behind.
int CopyToNewName(const QString &From, const QString &To);
