#pragma once

#include "data/ContentHash.h"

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

    // Whether Found, the file now at FileName, is this one: the same
    // identity, or another identity with the same bytes (a file system
    // without stable node numbers, the same bytes written anew). Reads the
    // file only when the identity differs and the size does not.
    bool Matches(const QString &FileName, const TFileIdentity &Found) const;
};

// A data file and its backup as a save expects to find them, and as it
// leaves them for the next save.
struct TSavedFiles {
    TExpectedFile Data;
    TExpectedFile Backup;
};
