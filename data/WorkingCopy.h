#pragma once

#include <QFile>
#include <QString>

// The working copy "temp.bak" in the data folder: the loaded data file's
// bytes, from which the bodies of unchanged entries are read.

// DataDir + "temp.bak".
QString WorkingCopyName();

// A copy of a data file in the data folder, made before the file is read so
// that the bodies are later read from exactly the bytes that were checked.
// It becomes the working copy by Install(); otherwise it is deleted.
class TWorkingCopyCandidate {
public:
    // Copies FileName; raises EInOutError naming the file that failed.
    explicit TWorkingCopyCandidate(const QString &FileName);
    ~TWorkingCopyCandidate();
    TWorkingCopyCandidate(const TWorkingCopyCandidate &) = delete;
    TWorkingCopyCandidate &operator=(const TWorkingCopyCandidate &) = delete;

    // The copy, open for reading at its start.
    QFile &File() { return FCopy; }
    // Moves the copy into the place of the working copy. Neither rename
    // replaces an existing file: the system would then force the new file's
    // data to disk, which a working copy does not need. Raises EInOutError
    // and leaves the old working copy in place when that fails.
    void Install();

private:
    QFile FCopy;
    bool FInstalled = false;
};
