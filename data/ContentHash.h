#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>

// A hash of a run of bytes, taken as they pass in pieces of any size: two
// runs with the same size and hash hold the same bytes, by all odds, however
// they were cut into pieces. It tells within one session whether a file
// holds bytes seen before without keeping them; the values differ from one
// process to the next.
class TContentHash {
public:
    void Add(const char *Data, qint64 Count);
    // The number of bytes added.
    qint64 Size() const { return FSize; }

    bool operator==(const TContentHash &Other) const { return FSize == Other.FSize && Value() == Other.Value(); }

    // The hash of the bytes of the regular file FileName (or of what its
    // link leads to); none when it cannot be read.
    static std::optional<TContentHash> OfFile(const QString &FileName);

private:
    // The bytes are hashed in blocks of this size, each hash seeding the
    // next, so that the pieces they came in do not matter.
    static constexpr qsizetype BlockSize = 64 * 1024;

    std::size_t Value() const;

    std::size_t FHash = 1;
    qint64 FSize = 0;
    QByteArray FBlock;  // the start of the next block
};
