#pragma once

#include <QString>

// Gives the file From the name To in the same folder, where no file or
// link may have it: a file that takes To at any moment is never replaced,
// whatever the file system offers. A rename that refuses a taken name
// (RENAME_NOREPLACE); where the file system has none (some FUSE and network
// file systems), a hard link at To, then From's name removed; where it has
// no hard links either (exFAT through FUSE), To made anew and From's bytes
// and mode copied into it (see CopyFileContents), then From removed. The
// folder is then forced to disk, so that the new name outlasts a crash of
// the system that follows. 0 when done; EEXIST when To is taken; else the
// system's error. Whenever it fails From keeps its name and nothing is
// left at To, unless the process dies while the bytes are copied, when To
// holds part of them.
int MoveToNewName(const QString &From, const QString &To);
