#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// Unique file names in a folder, in the style of the system's temporary file
// naming: Prefix, a number of four hexadecimal digits (0001 to FFFF) and the
// extension ".tmp", for example "$1A2F.tmp".
//
// The file is created empty and exclusively (it never replaces an existing
// file), readable and writable by its owner only (mode 0600) where the file
// system keeps modes. The search starts at FirstNumber (1 to FFFF), or at a
// random number when FirstNumber is outside that range, and steps on,
// wrapping from FFFF to 0001, past the names already taken. Returns the new
// file's full path; raises EOSError with the system's message when the file
// cannot be created or every name is taken.
QString CreateUniqueTempFile(const QString &Dir, const QString &Prefix, int FirstNumber = 0);

// Marks the temporary file FileName, open as Handle, as in use by this
// process until the handle is closed (an advisory lock that other processes
// see). Where the file system takes no locks (an NFS share without its lock
// service, a file system that knows no locks) the file goes on unmarked; a
// lock that a signal interrupts is tried again. False, with errno saying
// why, when another process marks it (EWOULDBLOCK), the file no longer has
// that name (ENOENT) or the lock fails otherwise (an I/O error, say): a file
// that cannot be marked is not safe from a session that starts meanwhile.
bool MarkTempFileInUse(int Handle, const QString &FileName);

// Why MarkTempFileInUse failed on FileName with the system's error Error,
// for the user.
QString TempFileMarkFailure(const QString &FileName, int Error);

// The files Prefix + four hexadecimal digits + ".tmp" in Dir that belong to
// this user and that no process marks as in use: left behind by a process
// that ended before it could delete them. Where the file system takes no
// locks, nothing tells them from the unmarked files of a living process, so
// none is listed.
QStringList UnusedTempFiles(const QString &Dir, const QString &Prefix);

// Deletes a temporary file when it goes out of scope, unless Keep() was
// called: a file made for a step that may fail does not outlive the failure.
class TTempFileGuard {
public:
    explicit TTempFileGuard(QString FileName) : FFileName(std::move(FileName)) {}
    ~TTempFileGuard();
    TTempFileGuard(const TTempFileGuard &) = delete;
    TTempFileGuard &operator=(const TTempFileGuard &) = delete;
    void Keep() { FFileName.clear(); }

private:
    QString FFileName;
};
