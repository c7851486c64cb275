#pragma once

#include "viewers/RawArray.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The lines of the text control in compact form: the text of every line
// lies in one byte arena, each line as UTF-8 where that gives back exactly
// the same string and is no longer than UTF-16, else as UTF-16; a record of
// 12 bytes per line holds where its bytes lie. A line is decoded to a
// QString each time it is read.
//
// A changed line goes to the end of the arena unless it fits where it was;
// the arena is compacted when the bytes no line uses any more outgrow those
// in use.
//
// The loader builds the lines from UTF-8 bytes one line at a time
// (AppendBytes, EndLine) without going through QString; such lines are
// decoded with QString::fromUtf8, so bytes that are not valid UTF-8 read as
// the replacement characters that function gives.
class TEditLineStore {
public:
    // A line being built that grows beyond this many bytes is ended and
    // continued as a new line.
    static constexpr qsizetype MaxBuiltLineBytes = qsizetype(1) << 30;

    int Count() const { return int(FRecords.Size()); }
    QString Line(int Index) const;
    void SetLine(int Index, QStringView S);
    void Insert(int Index, QStringView S);
    void Remove(int Index);
    // Removes every line and gives back the memory.
    void Clear();
    void Reserve(int Lines) { FRecords.Reserve(Lines); }

    // Building lines at the end, for loading. Bytes are added to the line
    // being built; EndLine adds it as the last line.
    void ReserveBytes(qsizetype Bytes) { FArena.Reserve(Bytes); }
    void AppendBytes(QByteArrayView Utf8);
    // Appends Windows-1252 bytes, converting them to UTF-8.
    void AppendCp1252(QByteArrayView Bytes);
    void EndLine();
    qsizetype PendingBytes() const { return FArena.Size() - FPendingStart; }
    // Takes every byte added since the lines were last empty, the line being
    // built included, as Windows-1252 instead of UTF-8 and converts it in
    // place. Only for lines that were built with AppendBytes and EndLine
    // alone.
    void RecodeCp1252();
    // Gives back spare capacity.
    void Squeeze();

    // Memory figures: arena bytes in use (unused bytes included), bytes no
    // line uses any more, and the memory held in all.
    qsizetype ArenaBytes() const { return FArena.Size(); }
    qsizetype WastedBytes() const { return FWasted; }
    qsizetype AllocatedBytes() const;

private:
    // Where a line's bytes lie; the top bit of OffsetHigh marks UTF-16.
    struct TRecord {
        quint32 OffsetLow;
        quint32 OffsetHigh;
        quint32 Size;
    };
    static TRecord MakeRecord(qsizetype Offset, qsizetype Size, bool Utf16);
    static qsizetype OffsetOf(const TRecord &R);
    static bool IsUtf16(const TRecord &R);

    // Encodes S at the end of the arena.
    TRecord Append(QStringView S);
    // The bytes of R are no longer used.
    void Discard(const TRecord &R);
    void CompactIfWasteful();
    void Compact();

    TRawArray<char> FArena;
    TRawArray<TRecord> FRecords;
    qsizetype FWasted = 0;
    qsizetype FPendingStart = 0;
};
