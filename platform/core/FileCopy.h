#pragma once

#include <QString>

// Copies the file From to To, a name that no file has. The bytes go to a
// temporary file beside To (see CreateUniqueTempFile), marked as in use
// while it is written and forced to disk, which then takes the name To
// unless a file took it meanwhile: To never holds part of the copy, and
// the copy outlasts a crash of the system that follows. It has From's mode
// where the file system keeps modes. False, with nothing left behind, when
// the copy cannot be made.
bool CopyToNewName(const QString &From, const QString &To);
