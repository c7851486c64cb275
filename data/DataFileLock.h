#pragma once

#include <QString>

#include <memory>

class TLockFile;

// The lock of one data file while a session has it open, so that two
// sessions never write the same file, wherever it lies: the lock file
// "<data file>.lock" beside it, named after the file that a link leads to.
// Only a living process holds it: the lock of one that died (a crash, a
// kill) is taken over, whatever its age, its process id or what its file
// says, and in whatever PID namespace (sandbox, container) it ran.
class TDataFileLock {
public:
    explicit TDataFileLock(const QString &DataFile);
    // Releases the lock.
    ~TDataFileLock();
    TDataFileLock(const TDataFileLock &) = delete;
    TDataFileLock &operator=(const TDataFileLock &) = delete;

    // Takes the lock; false when another living process holds it. Where no
    // lock file can be made (a folder that cannot be written, a full disk)
    // the file is taken without one: true, and Locked() stays false, since
    // a save there tells why it fails. So too where the file system takes
    // no locks, as a lock there could not tell a dead holder from a living
    // one.
    bool TryLock();
    bool Locked() const;
    // Whether this lock is the one of DataFile.
    bool Covers(const QString &DataFile) const;

    // The lock file of DataFile.
    static QString LockFileName(const QString &DataFile);

private:
    std::unique_ptr<TLockFile> FLock;
};
