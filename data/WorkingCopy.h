#pragma once

#include "data/FileIdentity.h"

#include <QFile>
#include <QString>

#include <exception>
#include <thread>

// The working copy "temp.bak" in the data folder: the loaded data file's
// bytes, from which the bodies of unchanged entries are read.

// DataDir + "temp.bak".
QString WorkingCopyName();

// A copy of a data file in the data folder, made on a thread of its own
// while the file is read, so that the bodies are later read from the bytes
// that were checked: CopiedFrom tells whether the bytes read are those that
// were copied. It becomes the working copy by Install(); otherwise it is
// deleted.
class TWorkingCopyCandidate {
public:
    // Opens FileName and starts copying it; raises EInOutError naming the
    // file that cannot be opened or created.
    explicit TWorkingCopyCandidate(const QString &FileName);
    // Waits for the copy before deleting it.
    ~TWorkingCopyCandidate();
    TWorkingCopyCandidate(const TWorkingCopyCandidate &) = delete;
    TWorkingCopyCandidate &operator=(const TWorkingCopyCandidate &) = delete;

    // Waits until the copy is whole; raises the EInOutError that ended it,
    // naming the file that failed.
    void Finish();
    // After Finish: whether Read, open on the same name, is the file that
    // was copied and has not been written to since the copy was started, so
    // that what was read from it is what the copy holds. The file system's
    // time stamps tell this, so a change within one of their clock ticks
    // goes unseen; a save replaces the file and is always seen.
    bool CopiedFrom(const QFile &Read) const;
    // The file as it was when the copy was started.
    const TFileIdentity &SourceIdentity() const { return FSourceState.Identity; }
    // After Finish: the copy, open for reading at its start.
    QFile &File() { return FCopy; }
    // Moves the copy into the place of the working copy. Neither rename
    // replaces an existing file: the system would then force the new file's
    // data to disk, which a working copy does not need. Raises EInOutError
    // and leaves the old working copy in place when that fails.
    void Install();

private:
    // The identity and the time of the last change of the file's status,
    // which a write that keeps size and modification time still moves.
    struct TFileState {
        TFileIdentity Identity;
        qint64 Changed = 0;  // nanoseconds
        bool operator==(const TFileState &) const = default;
    };
    static TFileState StateOf(const QFile &File);
    void Copy();

    QString FFileName;
    QFile FSource;
    TFileState FSourceState;
    QFile FCopy;
    qint64 FCopied = 0;
    std::exception_ptr FFailure;
    std::thread FThread;
    bool FInstalled = false;
};
