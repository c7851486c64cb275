#pragma once

#include "data/DataStream.h"

#include <QFile>
#include <QString>

#include <memory>

// The working copy "temp.bak" in the data folder: the loaded data file's
// bytes, from which the bodies of unchanged entries are read.

// DataDir + "temp.bak".
QString WorkingCopyName();

// A copy of a data file in the data folder, made as the file is read, so
// that the bodies are later read from exactly the bytes that were checked.
// It becomes the working copy by Install(); otherwise it is deleted.
//
// Where the file system can clone the file (share its blocks until either
// file is changed), the copy is such a clone and is read itself. Elsewhere
// the data file is read once: every block read is written to the copy too.
// Either way the copy is a file of its own, never a second name of the data
// file.
class TWorkingCopyCandidate {
public:
    // Opens FileName and begins its copy; raises EInOutError naming the file
    // that failed.
    explicit TWorkingCopyCandidate(const QString &FileName);
    ~TWorkingCopyCandidate();
    TWorkingCopyCandidate(const TWorkingCopyCandidate &) = delete;
    TWorkingCopyCandidate &operator=(const TWorkingCopyCandidate &) = delete;

    // The reader of the data file's bytes, at their start; messages name
    // the data file.
    TDataReader &Reader() { return *FReader; }
    // Completes the copy with the bytes not read yet and moves it into the
    // place of the working copy. Neither rename replaces an existing file:
    // the system would then force the new file's data to disk, which a
    // working copy does not need. Raises EInOutError and leaves the old
    // working copy in place when that fails.
    void Install();

private:
    QFile FSource;
    QFile FCopy;
    std::unique_ptr<TDataReader> FReader;
    bool FInstalled = false;
};
