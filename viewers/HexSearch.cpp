#include "viewers/HexSearch.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

THexSearch::THexSearch(THexByteSource &Source, qint64 ChunkSize)
    : FSource(Source), FChunkSize(std::max<qint64>(1, ChunkSize))
{
}

THexSearchResult THexSearch::Forward(qint64 From, const QByteArray &Pattern)
{
    const qint64 Length = Pattern.size();
    const qint64 Size = FSource.Size();
    if (Length == 0)
        return {};
    // A pattern with a byte other than zero cannot lie wholly in a run of
    // zeros that the source can skip: only the stretches around data are read.
    const bool SkipZeros = Pattern.count('\0') != Length;
    // Each window overlaps the next by Length - 1 bytes, so that a match
    // across the seam is found in the window where it starts.
    QByteArray Window(FChunkSize + Length - 1, Qt::Uninitialized);
    for (qint64 Pos = std::max<qint64>(0, From); Pos + Length <= Size;) {
        qint64 Data = Pos;
        if (SkipZeros) {
            Data = FSource.DataFrom(Pos);
            Pos = std::max(Pos, Data - Length + 1);
            if (Pos + Length > Size)
                return {};
        }
        qint64 End = Pos + Window.size();
        if (SkipZeros)
            End = std::min(End, std::max(Pos + Length, FSource.ZerosFrom(std::max(Pos, Data)) + Length - 1));
        const qint64 Want = std::min(End, Size) - Pos;
        const qint64 Got = FSource.Read(Pos, Window.data(), Want);
        if (Got < Length)
            return {};
        const void *Hit = memmem(Window.constData(), static_cast<size_t>(Got), Pattern.constData(),
                                 static_cast<size_t>(Length));
        if (Hit)
            return {Pos + (static_cast<const char *>(Hit) - Window.constData()), false};
        if (Got < Want)
            return {};
        Pos += Got - Length + 1;
        if (Stopped())
            return {-1, true};
    }
    return {};
}

THexSearchResult THexSearch::Backward(qint64 LastStart, const QByteArray &Pattern)
{
    const qint64 Length = Pattern.size();
    if (Length == 0)
        return {};
    LastStart = std::min(LastStart, FSource.Size() - Length);
    if (LastStart < 0)
        return {};
    // Searching the reversed window for the reversed pattern finds the last
    // match of the window first.
    QByteArray Reversed = Pattern;
    std::reverse(Reversed.begin(), Reversed.end());
    const std::boyer_moore_horspool_searcher Searcher(Reversed.cbegin(), Reversed.cend());
    QByteArray Window(FChunkSize + Length - 1, Qt::Uninitialized);
    qint64 End = LastStart + Length;
    for (;;) {
        const qint64 Start = std::max<qint64>(0, End - Window.size());
        const qint64 Got = FSource.Read(Start, Window.data(), End - Start);
        if (Got == End - Start) {
            const auto Last = std::make_reverse_iterator(Window.cbegin() + Got);
            const auto First = std::make_reverse_iterator(Window.cbegin());
            const auto Hit = std::search(Last, First, Searcher);
            if (Hit != First)
                return {Start + (First - Hit) - Length, false};
        }
        if (Start == 0)
            return {};
        End = Start + Length - 1;
        if (Stopped())
            return {-1, true};
    }
}
