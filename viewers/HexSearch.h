#pragma once

#include "viewers/HexByteSource.h"

#include <functional>

// The outcome of a byte search: the 0-based position of the match, -1 when
// there is none; Cancelled when the caller stopped the search.
struct THexSearchResult {
    qint64 Index = -1;
    bool Cancelled = false;
};

// Exact byte-string search over a byte source, a chunk at a time, so that
// memory stays at one chunk whatever the size of the source. Between chunks
// it asks KeepGoing (when set) whether to go on.
class THexSearch {
public:
    static constexpr qint64 DefaultChunkSize = qint64(1) << 20;

    explicit THexSearch(THexByteSource &Source, qint64 ChunkSize = DefaultChunkSize);

    std::function<bool()> KeepGoing;

    // The first match that starts at From or later.
    THexSearchResult Forward(qint64 From, const QByteArray &Pattern);
    // The last match that starts at LastStart or earlier (and lies wholly
    // within the source).
    THexSearchResult Backward(qint64 LastStart, const QByteArray &Pattern);

private:
    bool Stopped() const { return KeepGoing && !KeepGoing(); }

    THexByteSource &FSource;
    qint64 FChunkSize;
};
