#pragma once

#include "viewers/RawArray.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The lines of the text control in compact form: the text of every line
// lies in one byte arena, each line as UTF-8 where that gives back exactly
// the same string and is no longer than UTF-16, else as UTF-16; a record of
// 8 bytes per line holds where its bytes lie and how many there are (for a
// line of 8 MB or more the count stands in the arena before its bytes). A
// line is decoded to a QString each time it is read.
//
// A changed line goes to the end of the arena unless it fits where it was;
// the arena is compacted when the bytes no line uses any more outgrow those
// in use.
//
// The loader builds the lines from UTF-8 bytes without going through
// QString: one line at a time (AppendBytes, EndLine), or by reading the
// whole text into the arena and cutting it into lines where it lies
// (LoadSpace, Loaded, CutLine), the line breaks left between the lines as
// unused bytes. Such lines are decoded as UTF-8, so bytes that are not
// valid UTF-8 read as the replacement characters QString::fromUtf8 gives;
// a byte-order mark at the start of a line stays in it.
class TEditLineStore {
public:
    int Count() const { return int(FRecords.Size()); }
    QString Line(int Index) const;
    void SetLine(int Index, QStringView S);
    void Insert(int Index, QStringView S);
    void Remove(int Index);
    // Removes every line and gives back the memory.
    void Clear();
    // Room for Lines lines in all, made ready at once as ReserveBytes does.
    void Reserve(qsizetype Lines);

    // Building lines at the end, for loading. Bytes are added to the line
    // being built; EndLine adds it as the last line.
    // Room for Bytes more bytes, made ready at once where the system can
    // (one call instead of a page fault per page while loading).
    void ReserveBytes(qsizetype Bytes);
    void AppendBytes(QByteArrayView Utf8);
    // Appends Windows-1252 bytes, converting them to UTF-8.
    void AppendCp1252(QByteArrayView Bytes);
    void EndLine();
    qsizetype PendingBytes() const { return FArena.Size() - FPendingStart; }
    // The bytes added since the last line was ended or cut.
    QByteArrayView Pending() const { return QByteArrayView(FArena.Data() + FPendingStart, PendingBytes()); }
    // Room for at least Bytes more bytes after those added, made ready as
    // ReserveBytes does; the caller puts bytes there and adds them with
    // Loaded.
    char *LoadSpace(qsizetype Bytes);
    void Loaded(qsizetype Bytes) { FArena.Resize(FArena.Size() + Bytes); }
    // The first Size pending bytes become the last line where they lie; the
    // Skip bytes after them (its line break) are no longer used.
    void CutLine(qsizetype Size, qsizetype Skip);
    // Takes every byte added since the lines were last empty, the line being
    // built included, as Windows-1252 instead of UTF-8 and converts it in
    // place. Only for lines that were built with AppendBytes and EndLine
    // alone, or cut with nothing skipped.
    void RecodeCp1252();
    // Gives back spare capacity, first compacting the arena when the bytes
    // no line uses outgrow those in use.
    void Squeeze();
    // An upper bound of the length of every line, known without decoding
    // any: the most characters or UTF-8 bytes any line has had since the
    // lines were last empty (n bytes of UTF-8 never give more than n
    // characters).
    qsizetype LengthBound() const { return FLengthBound; }

    // Memory figures: arena bytes in use (unused bytes included), bytes no
    // line uses any more, and the memory held in all.
    qsizetype ArenaBytes() const { return FArena.Size(); }
    qsizetype WastedBytes() const { return FWasted; }
    qsizetype AllocatedBytes() const;

private:
    // Bits 0 to 39: where the line starts in the arena; 40 to 62: its byte
    // count, or LongSize when the count is a qint64 at the start and the
    // bytes follow it; 63: UTF-16.
    using TRecord = quint64;
    static constexpr quint64 LongSize = (quint64(1) << 23) - 1;

    static TRecord MakeRecord(qsizetype Offset, quint64 SizeField, bool Utf16);
    static qsizetype OffsetOf(TRecord R) { return qsizetype(R & ((quint64(1) << 40) - 1)); }
    static bool IsUtf16(TRecord R) { return (R >> 63) != 0; }
    static bool IsLong(TRecord R) { return (R >> 40 & LongSize) == LongSize; }
    static TRecord WithOffset(TRecord R, qsizetype Offset);
    // Where the text's bytes start, how many there are, and how many arena
    // bytes the line takes with its count.
    qsizetype DataOffset(TRecord R) const { return OffsetOf(R) + (IsLong(R) ? qsizetype(sizeof(qint64)) : 0); }
    qsizetype DataSize(TRecord R) const;
    qsizetype Footprint(TRecord R) const;
    bool EndsArena(TRecord R) const { return Footprint(R) != 0 && OffsetOf(R) + Footprint(R) == FArena.Size(); }

    // Encodes S at the end of the arena.
    TRecord Append(QStringView S);
    // The record of the Size bytes from Start, which get their count put
    // before them when they are many (everything after Start moves up to
    // make room).
    TRecord Seal(qsizetype Start, qsizetype Size, bool Utf16);
    // The bytes of R are no longer used.
    void Discard(TRecord R);
    void CompactIfWasteful();
    void Compact();

    TRawArray<char> FArena;
    TRawArray<TRecord> FRecords;
    qsizetype FWasted = 0;
    qsizetype FPendingStart = 0;
    qsizetype FLengthBound = 0;
};
