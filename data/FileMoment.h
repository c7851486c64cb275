#pragma once

#include <QtGlobal>

#include <limits>

// A moment on the clock that stamps the modification times of files, as far
// as this machine can tell it. That clock is the file system's: the
// kernel's coarse clock, a few milliseconds behind this machine's, for its
// own disks, the server's for a share. A moment is read from this machine's
// clock, or from the time of a file just written, which the file system's
// own clock stamped; later moments follow from it by the time that passes
// on this machine's steady clock, so that the two clocks are never mixed.
class TFileMoment {
public:
    // None: no file's time is known to be older (Settles() is false).
    TFileMoment() = default;

    // Now, by this machine's clock, which stands for the file system's.
    static TFileMoment OfThisMachine();
    // Now, at least: the moment of a write that the file system stamped
    // with the time Modified (nanoseconds), which cannot lie ahead of its
    // clock.
    static TFileMoment Stamped(qint64 Modified);

    // This moment's clock, now: this moment and the time passed since. For
    // none, now by this machine's clock.
    TFileMoment Now() const;

    // Whether a file written after this moment gets a modification time
    // other than Modified on every file system: Modified is older by more
    // than the coarsest steps in which file systems keep times (FAT's two
    // seconds) and the lag of the clock that stamps them. Until then, a
    // second write within the same step may leave a file's time as it was.
    bool Settles(qint64 Modified) const;

private:
    TFileMoment(qint64 FileTime, qint64 Steady) : FFileTime(FileTime), FSteady(Steady) { }

    static constexpr qint64 None = std::numeric_limits<qint64>::min();

    qint64 FFileTime = None;  // on the file system's clock, nanoseconds
    qint64 FSteady = 0;  // the same moment on this machine's steady clock
};
