#pragma once

#include <QString>

// A lock that one holder at a time has on a lock file, for as long as the
// holder keeps it. The system keeps the lock (flock) with the open file and
// drops it when the holding process ends, however it ends: the lock of a
// session that died is free at once, and a living holder keeps everyone
// else out, whatever PID namespaces either lives in. Two objects of one
// process exclude each other as well.
//
// The file's text names the holder (process id, program name and host, one
// a line, as QLockFile writes them) for people to read; it plays no part in
// who gets the lock, so nothing a crashed session, an older version or
// anything else left in the file keeps anybody out. The file is removed
// when the lock is released.
class TLockFile {
public:
    enum TLockError {
        leNone,
        leHeld,  // another holder has the lock
        lePermission,  // the file cannot be made or opened: no right to, or a read-only file system
        leUnsupported,  // the file system takes no locks (an NFS share without its lock service)
        leUnknown,  // the file cannot be made or written otherwise: a missing folder, a full disk
    };

    explicit TLockFile(QString FileName);
    // Releases the lock.
    ~TLockFile();
    TLockFile(const TLockFile &) = delete;
    TLockFile &operator=(const TLockFile &) = delete;

    // Takes the lock; true when this object holds it now (also when it held
    // it already). Otherwise Error() tells why not.
    bool TryLock();
    bool Locked() const { return FHandle >= 0; }
    TLockError Error() const { return FError; }
    QString FileName() const { return FFileName; }

private:
    QString FFileName;
    int FHandle = -1;
    TLockError FError = leNone;
};
