#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>

#include <sys/types.h>

// A file system of the test's own, mounted through the kernel's FUSE device,
// that holds one file and answers its reads as a network share does that
// hangs: from Hold on, every read that reaches past a given offset waits
// until Release, or until a guard lets it go and holds no more, so that a
// program that waits for such a read fails its test instead of hanging it.
// Reads bypass the page cache, so each read() of the file comes here. The
// share is served by a process of its own, which ends with the test's
// process: a test that dies while a read is held cannot leave that read
// waiting for ever. Needs root and /dev/fuse.
class TSlowShare {
public:
    // A held read that nobody releases is answered after this long.
    static constexpr int GuardMs = 15000;

    // Mounts the share at Folder (an empty folder) with the file Name
    // holding Bytes.
    TSlowShare(const QString &Folder, const QString &Name, const QByteArray &Bytes);
    // Answers what is held, unmounts the share and ends its process.
    ~TSlowShare();
    TSlowShare(const TSlowShare &) = delete;
    TSlowShare &operator=(const TSlowShare &) = delete;

    // Why the share could not be mounted; empty when it is.
    QString Unavailable() const { return FUnavailable; }
    // The path of the file on the share.
    QString FileName() const { return FFileName; }

    // From now on reads of bytes at or beyond From wait.
    void Hold(qint64 From);
    // Answers the held reads and holds no more.
    void Release();
    // Whether a read is held now, its reader blocked in the kernel.
    bool Held() const;
    // Waits (handling the events of this thread) until a read is held;
    // false when none came within the guard's time.
    bool WaitUntilHeld() const;
    // The thread (in whichever process) whose read was held last; 0 before
    // any read was held.
    pid_t HeldReader() const;
    // Held reads whose reader was interrupted by a signal, as the end of
    // its process interrupts a thread's read; such a read is answered at
    // once with EINTR.
    int InterruptedReads() const;
    // Held reads that the guard let go.
    int OverdueReads() const;
    // The end of the farthest range of the file that a read since Hold
    // asked for.
    qint64 ReadEnd() const;

    // What the test and the serving process share.
    struct TState {
        std::atomic<int64_t> HeldFrom{-1};
        std::atomic<int> Held{0};
        std::atomic<int> HeldReader{0};
        std::atomic<int> Interrupted{0};
        std::atomic<int> Overdue{0};
        std::atomic<int64_t> ReadEnd{0};
        std::atomic<bool> Stop{false};
    };

private:
    QString FFolder;
    QString FFileName;
    QString FUnavailable;
    TState *FState = nullptr;
    pid_t FServer = 0;
    bool FMounted = false;
};
