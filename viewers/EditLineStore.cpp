#include "viewers/EditLineStore.h"

#include "platform/core/HugePages.h"
#include "platform/core/TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace {

// Below this many unused bytes compacting is not worth its time.
constexpr qsizetype MinWasteToCompact = 4096;

// The UTF-8 form of every Windows-1252 byte.
struct TCp1252Utf8 {
    char Bytes[3];
    quint8 Size;
};

const std::array<TCp1252Utf8, 256> &Cp1252Table()
{
    static const std::array<TCp1252Utf8, 256> Table = [] {
        std::array<TCp1252Utf8, 256> T{};
        for (int b = 0; b < 256; ++b) {
            const QByteArray Utf8 = DecodeCp1252(QByteArray(1, char(b))).toUtf8();
            T[b].Size = quint8(Utf8.size());
            std::memcpy(T[b].Bytes, Utf8.constData(), size_t(Utf8.size()));
        }
        return T;
    }();
    return Table;
}

// True when QString::fromUtf8 gives S back from its UTF-8 form: S holds no
// unpaired surrogate and does not start with a byte-order mark, which that
// function drops.
bool Utf8RoundTrips(QStringView S)
{
    return S.isValidUtf16() && S.front() != QChar::ByteOrderMark;
}

// Capacity for Count values in an array of the store. A large array is
// given its room at once instead of a page fault per page; one that has no
// block yet, as when a large text is loaded, goes into huge pages where the
// system has them (far fewer pages to fault in and to look up while it is
// filled and scanned; Squeeze gives back the rounding).
template <typename T>
void ReserveReady(TRawArray<T> &Array, qsizetype Count)
{
    constexpr qsizetype Large = 512 * 1024;
    if (Count <= Array.Capacity())
        return;
    const qsizetype Bytes = Count * qsizetype(sizeof(T));
    if (Array.Capacity() == 0 && Bytes >= Large) {
        constexpr qsizetype HugePage = qsizetype(HugePageSize);
        const qsizetype Rounded = (Bytes + HugePage - 1) & ~(HugePage - 1);
        Array.ReserveAligned(Rounded / qsizetype(sizeof(T)), HugePageSize);
        AdviseHugePages(Array.Data(), size_t(Rounded));
    }
    Array.Reserve(Count);
#ifdef MADV_POPULATE_WRITE
    // Only worth a call for much room, which lies in pages of its own.
    if ((Array.Capacity() - Array.Size()) * qsizetype(sizeof(T)) < Large)
        return;
    const auto Page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr From = (quintptr(Array.Data() + Array.Size()) + Page - 1) & ~(Page - 1);
    const quintptr To = quintptr(Array.Data() + Array.Capacity()) & ~(Page - 1);
    if (To > From)
        madvise(reinterpret_cast<void *>(From), size_t(To - From), MADV_POPULATE_WRITE);
#endif
}

}  // namespace

TEditLineStore::TRecord TEditLineStore::MakeRecord(qsizetype Offset, quint64 SizeField, bool Utf16)
{
    if (quint64(Offset) >> 40)
        throw std::length_error("text too large");
    return quint64(Offset) | SizeField << 40 | (Utf16 ? quint64(1) << 63 : 0);
}

TEditLineStore::TRecord TEditLineStore::WithOffset(TRecord R, qsizetype Offset)
{
    return (R & ~((quint64(1) << 40) - 1)) | quint64(Offset);
}

qsizetype TEditLineStore::DataSize(TRecord R) const
{
    if (!IsLong(R))
        return qsizetype(R >> 40 & LongSize);
    qint64 Size = 0;
    std::memcpy(&Size, FArena.Data() + OffsetOf(R), sizeof Size);
    return Size;
}

qsizetype TEditLineStore::Footprint(TRecord R) const
{
    return DataSize(R) + (IsLong(R) ? qsizetype(sizeof(qint64)) : 0);
}

QString TEditLineStore::Line(int Index) const
{
    const TRecord R = FRecords[Index];
    const qsizetype Size = DataSize(R);
    if (Size == 0)
        return QString();
    const char *Bytes = FArena.Data() + DataOffset(R);
    if (!IsUtf16(R)) {
        const QByteArrayView Utf8(Bytes, Size);
        // QString::fromUtf8 would drop a byte-order mark at the start; a
        // line of text keeps it as a character.
        if (Utf8.startsWith("\xEF\xBB\xBF"))
            return QStringDecoder(QStringConverter::Utf8,
                                  QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
                .decode(Utf8);
        return QString::fromUtf8(Utf8);
    }
    // The arena keeps no alignment, so the units are copied bytewise.
    QString S(Size / 2, Qt::Uninitialized);
    std::memcpy(S.data(), Bytes, size_t(Size));
    return S;
}

TEditLineStore::TRecord TEditLineStore::Seal(qsizetype Start, qsizetype Size, bool Utf16)
{
    if (Size == 0)
        return MakeRecord(0, 0, false);
    if (quint64(Size) < LongSize)
        return MakeRecord(Start, quint64(Size), Utf16);
    const qint64 Count = Size;
    const qsizetype Moved = FArena.Size() - Start;
    FArena.Resize(FArena.Size() + qsizetype(sizeof Count));
    std::memmove(FArena.Data() + Start + sizeof Count, FArena.Data() + Start, size_t(Moved));
    std::memcpy(FArena.Data() + Start, &Count, sizeof Count);
    return MakeRecord(Start, LongSize, Utf16);
}

TEditLineStore::TRecord TEditLineStore::Append(QStringView S)
{
    FLengthBound = std::max(FLengthBound, S.size());
    const qsizetype Start = FArena.Size();
    if (S.isEmpty())
        return Seal(Start, 0, false);
    const qsizetype Utf16Size = S.size() * 2;
    TRecord R = 0;
    if (Utf8RoundTrips(S)) {
        QStringEncoder Encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        FArena.Resize(Start + Encoder.requiredSpace(S.size()));
        const qsizetype Size = Encoder.appendToBuffer(FArena.Data() + Start, S) - (FArena.Data() + Start);
        if (Size <= Utf16Size) {
            FArena.Resize(Start + Size);
            R = Seal(Start, Size, false);
            FPendingStart = FArena.Size();
            return R;
        }
    }
    FArena.Resize(Start + Utf16Size);
    std::memcpy(FArena.Data() + Start, S.utf16(), size_t(Utf16Size));
    R = Seal(Start, Utf16Size, true);
    FPendingStart = FArena.Size();
    return R;
}

void TEditLineStore::Discard(TRecord R)
{
    if (EndsArena(R)) {
        FArena.Resize(OffsetOf(R));
        FPendingStart = FArena.Size();
    } else {
        FWasted += Footprint(R);
    }
}

void TEditLineStore::SetLine(int Index, QStringView S)
{
    const TRecord Old = FRecords[Index];
    if (EndsArena(Old)) {
        // The last bytes of the arena: the new text takes their place.
        const qsizetype OldEnd = OffsetOf(Old) + Footprint(Old);
        FArena.Resize(OffsetOf(Old));
        try {
            FRecords[Index] = Append(S);
        } catch (...) {
            FArena.Resize(OldEnd);
            FPendingStart = FArena.Size();
            throw;
        }
        return;
    }
    TRecord New = Append(S);
    const qsizetype OldFootprint = Footprint(Old);
    const qsizetype NewFootprint = Footprint(New);
    if (NewFootprint != 0 && NewFootprint <= OldFootprint) {
        // It fits where the old text was.
        std::memmove(FArena.Data() + OffsetOf(Old), FArena.Data() + OffsetOf(New), size_t(NewFootprint));
        FArena.Resize(OffsetOf(New));
        FPendingStart = FArena.Size();
        New = WithOffset(New, OffsetOf(Old));
        FWasted += OldFootprint - NewFootprint;
    } else {
        FWasted += OldFootprint;
    }
    FRecords[Index] = New;
    CompactIfWasteful();
}

void TEditLineStore::Insert(int Index, QStringView S)
{
    const TRecord R = Append(S);
    try {
        FRecords.Insert(Index, R);
    } catch (...) {
        Discard(R);
        throw;
    }
}

void TEditLineStore::Remove(int Index)
{
    const TRecord R = FRecords[Index];
    FRecords.Remove(Index);
    Discard(R);
    CompactIfWasteful();
}

void TEditLineStore::Clear()
{
    FArena.Release();
    FRecords.Release();
    FWasted = 0;
    FPendingStart = 0;
    FLengthBound = 0;
}

void TEditLineStore::Reserve(qsizetype Lines)
{
    ReserveReady(FRecords, Lines);
}

void TEditLineStore::ReserveBytes(qsizetype Bytes)
{
    ReserveReady(FArena, FArena.Size() + Bytes);
}

void TEditLineStore::AppendBytes(QByteArrayView Utf8)
{
    const qsizetype Start = FArena.Size();
    FArena.Resize(Start + Utf8.size());
    if (!Utf8.isEmpty())
        std::memcpy(FArena.Data() + Start, Utf8.data(), size_t(Utf8.size()));
}

void TEditLineStore::AppendCp1252(QByteArrayView Bytes)
{
    const auto &Table = Cp1252Table();
    char Buffer[3 * 1024];
    while (!Bytes.isEmpty()) {
        const QByteArrayView Piece = Bytes.first(std::min<qsizetype>(Bytes.size(), 1024));
        qsizetype Size = 0;
        for (const char C : Piece) {
            const TCp1252Utf8 &Enc = Table[quint8(C)];
            std::memcpy(Buffer + Size, Enc.Bytes, Enc.Size);
            Size += Enc.Size;
        }
        AppendBytes(QByteArrayView(Buffer, Size));
        Bytes = Bytes.sliced(Piece.size());
    }
}

void TEditLineStore::EndLine()
{
    CutLine(PendingBytes(), 0);
}

char *TEditLineStore::LoadSpace(qsizetype Bytes)
{
    if (FArena.Capacity() - FArena.Size() < Bytes)
        ReserveBytes(Bytes);
    return FArena.Data() + FArena.Size();
}

void TEditLineStore::CutLine(qsizetype Size, qsizetype Skip)
{
    FLengthBound = std::max(FLengthBound, Size);
    const qsizetype Before = FArena.Size();
    const TRecord R = Seal(FPendingStart, Size, false);
    FRecords.Append(R);
    FPendingStart += Size + Skip + (FArena.Size() - Before);
    FWasted += Skip;
}

void TEditLineStore::RecodeCp1252()
{
    const auto &Table = Cp1252Table();
    const auto Recoded = [&](qsizetype Start, qsizetype End) {
        qsizetype Size = 0;
        for (qsizetype i = Start; i < End; ++i)
            Size += Table[quint8(FArena[i])].Size;
        return Size;
    };
    const auto FootprintOf = [](qsizetype Size) {
        return Size + (quint64(Size) >= LongSize ? qsizetype(sizeof(qint64)) : 0);
    };
    // The arena holds the lines in order, then the line being built.
    const qsizetype Used = FArena.Size();
    qsizetype NewUsed = Recoded(FPendingStart, Used);
    for (qsizetype k = 0; k < FRecords.Size(); ++k)
        NewUsed += FootprintOf(Recoded(DataOffset(FRecords[k]), DataOffset(FRecords[k]) + DataSize(FRecords[k])));
    if (NewUsed == Used)
        return;
    FArena.Resize(NewUsed);
    // Every line only grows, so writing from the end backwards never
    // overwrites a byte not yet read.
    char *const Arena = FArena.Data();
    qsizetype Write = NewUsed;
    const auto RecodeRange = [&](qsizetype Start, qsizetype End) {
        for (qsizetype i = End; i-- > Start;) {
            const TCp1252Utf8 &Enc = Table[quint8(Arena[i])];
            Write -= Enc.Size;
            std::memcpy(Arena + Write, Enc.Bytes, Enc.Size);
        }
    };
    RecodeRange(FPendingStart, Used);
    FPendingStart = Write;
    for (qsizetype k = FRecords.Size(); k-- > 0;) {
        const TRecord R = FRecords[k];
        if (DataSize(R) == 0)
            continue;
        const qsizetype End = Write;
        RecodeRange(DataOffset(R), DataOffset(R) + DataSize(R));
        const qsizetype Size = End - Write;
        FLengthBound = std::max(FLengthBound, Size);
        if (quint64(Size) < LongSize) {
            FRecords[k] = MakeRecord(Write, quint64(Size), false);
        } else {
            const qint64 Count = Size;
            Write -= qsizetype(sizeof Count);
            std::memcpy(Arena + Write, &Count, sizeof Count);
            FRecords[k] = MakeRecord(Write, LongSize, false);
        }
    }
    Q_ASSERT(Write == 0);
}

void TEditLineStore::Squeeze()
{
    CompactIfWasteful();
    FArena.Squeeze();
    FRecords.Squeeze();
}

qsizetype TEditLineStore::AllocatedBytes() const
{
    return FArena.Capacity() + FRecords.Capacity() * qsizetype(sizeof(TRecord));
}

void TEditLineStore::CompactIfWasteful()
{
    if (FWasted >= MinWasteToCompact && FWasted > FArena.Size() - FWasted)
        Compact();
}

void TEditLineStore::Compact()
{
    // The lines in the order of their bytes, each moved down to the end of
    // the one before.
    std::vector<int> Order;
    Order.reserve(size_t(FRecords.Size()));
    for (int i = 0; i < Count(); ++i)
        if (Footprint(FRecords[i]) != 0)
            Order.push_back(i);
    std::sort(Order.begin(), Order.end(),
              [this](int A, int B) { return OffsetOf(FRecords[A]) < OffsetOf(FRecords[B]); });
    qsizetype Write = 0;
    for (const int i : Order) {
        const TRecord R = FRecords[i];
        const qsizetype Size = Footprint(R);
        std::memmove(FArena.Data() + Write, FArena.Data() + OffsetOf(R), size_t(Size));
        FRecords[i] = WithOffset(R, Write);
        Write += Size;
    }
    FArena.Resize(Write);
    FPendingStart = Write;
    FWasted = 0;
    if (FArena.Capacity() > 2 * Write)
        FArena.Squeeze();
}
