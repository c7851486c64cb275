#pragma once

#include <QString>

// Deletes the temporary files "~XXXX.tmp" that a save or a load cut short
// (a kill, a power cut) left in Folder: files of this user, empty or
// starting like a data file, that no running session is still writing.
// Body files and the working copy are never touched. The number deleted.
int RemoveStaleSaveFiles(const QString &Folder);
