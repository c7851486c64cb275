#pragma once

#include <QString>

// Deletes the temporary files "~XXXX.tmp" that a save or a load cut short
// (a kill, a power cut) left in Folder: files of this user, empty or
// starting like a data file, that no running session is still writing.
// Body files and the working copy are never touched. The number deleted.
int RemoveStaleSaveFiles(const QString &Folder);

// Deletes the body files "$XXXX.tmp" of this user in Folder that no running
// session holds: left by a session that ended without deleting them (a
// kill, a power cut). Since the data file is saved automatically once the
// typing pauses, they hold no more than the last seconds of typing. The
// number deleted.
int RemoveStaleBodyFiles(const QString &Folder);
