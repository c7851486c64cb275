#pragma once

#include "data/ContentHash.h"
#include "data/FileMoment.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class QFileDevice;
struct stat;

// What tells one file on disk from another that took its name: its device,
// its node, its size and its modification time. A file replaced by another
// (a restored copy, a sync tool) or written to since differs in one of them.
struct TFileIdentity {
    bool Exists = false;
    quint64 Device = 0;
    quint64 Node = 0;
    qint64 Size = -1;
    qint64 Modified = 0;  // nanoseconds

    bool operator==(const TFileIdentity &) const = default;

    // The file that FileName names now; not Exists when there is none.
    static TFileIdentity Of(const QString &FileName);
    // The open File.
    static TFileIdentity Of(const QFileDevice &File);
    // The file that Status describes.
    static TFileIdentity Of(const struct stat &Status);
};

// A file that this session expects to find in a place, as it last saw it
// there: the one it loaded or wrote, or none.
struct TExpectedFile {
    // Not Exists when there was none.
    TFileIdentity Identity;
    // Its bytes where known: their hash, when this session wrote them, or a
    // file that holds the same bytes (the working copy of a loaded file).
    std::optional<TContentHash> Content;
    QString ContentFile;
    // When the file was last known to hold those bytes. Unless that is
    // later than the file's time by more than a step of the file system's
    // clock (TFileMoment::Settles), another program may have written it
    // since, within the same step, and left its identity as it was.
    TFileMoment Known;

    // Whether Found, the file now at FileName, is this one: the same
    // identity where that tells, else the same bytes (another identity: a
    // file system without stable node numbers, the same bytes written anew;
    // or the same identity within a step of the clock). Reads the file only
    // where the identity cannot tell and the size does not. Where the bytes
    // are not known, such a file is taken for another program's, to be kept
    // rather than lost. A file found to hold the bytes is this one from then
    // on, known as of the moment it was read: once that moment settles its
    // time, its identity tells again.
    bool Matches(const QString &FileName, const TFileIdentity &Found);
};

// A data file and its backup as a save expects to find them, and as it
// leaves them for the next save.
struct TSavedFiles {
    TExpectedFile Data;
    TExpectedFile Backup;
};
