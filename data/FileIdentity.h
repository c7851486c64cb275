#pragma once

#include <QString>
#include <QtGlobal>

class QFile;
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
    static TFileIdentity Of(const QFile &File);
    // The file that Status describes.
    static TFileIdentity Of(const struct stat &Status);
};
