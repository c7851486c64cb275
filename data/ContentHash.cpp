/*
 * Feeds bytes into a running hash in blocks of BlockSize, so that the result does not depend on
 * how the bytes were split. Add first tops up the partial block left by the previous call. It then
 * hashes each whole block, seeding each with the hash before it, and keeps the tail. Value hashes
 * that tail last, and OfFile pours a file through Add in megabyte chunks.
 */
#include "data/ContentHash.h"

#include "platform/core/RegularFile.h"

#include <QFile>
#include <QHash>

#include <algorithm>

void TContentHash::Add(const char *Data, qint64 Count)
{
    FSize += Count;
    // A partial block is completed first: pieces of 40 KiB and 30 KiB give the same first 64 KiB
    // block as one 70 KiB piece, with 6 KiB left over.
    if (!FBlock.isEmpty()) {
        const qint64 taken = std::min(Count, qint64(BlockSize - FBlock.size()));
        FBlock.append(Data, taken);
        Data += taken;
        Count -= taken;
        if (FBlock.size() < BlockSize)
            return;
        FHash = qHashBits(FBlock.constData(), BlockSize, FHash);
        FBlock.resize(0);
    }
    for (; Count >= BlockSize; Data += BlockSize, Count -= BlockSize)
        FHash = qHashBits(Data, BlockSize, FHash);
    FBlock.append(Data, Count);
}

std::size_t TContentHash::Value() const
{
    // The tail is hashed without being consumed, so Value can be taken midway and Add can go on
    // afterwards.
    return FBlock.isEmpty() ? FHash : qHashBits(FBlock.constData(), FBlock.size(), FHash);
}

std::optional<TContentHash> TContentHash::OfFile(const QString &FileName)
{
    QFile file(FileName);
    // A non-empty result from OpenRegularFile is taken as failure.
    if (!OpenRegularFile(file).isEmpty())
        return std::nullopt;
    constexpr qint64 ChunkSize = 1024 * 1024;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    TContentHash result;
    for (;;) {
        const qint64 got = file.read(chunk.data(), ChunkSize);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return result;
        result.Add(chunk.constData(), got);
    }
}
