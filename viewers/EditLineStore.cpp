#include "viewers/EditLineStore.h"

#include "platform/core/TextFile.h"

#include <QStringEncoder>

#include <array>
#include <stdexcept>
#include <vector>

namespace {

constexpr quint32 Utf16Flag = 0x80000000u;
constexpr qsizetype MaxLineBytes = 0xFFFFFFFF;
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

} // namespace

TEditLineStore::TRecord TEditLineStore::MakeRecord(qsizetype Offset, qsizetype Size, bool Utf16)
{
    return {quint32(quint64(Offset) & 0xFFFFFFFFu), quint32(quint64(Offset) >> 32) | (Utf16 ? Utf16Flag : 0u),
            quint32(Size)};
}

qsizetype TEditLineStore::OffsetOf(const TRecord &R)
{
    return qsizetype(quint64(R.OffsetLow) | quint64(R.OffsetHigh & ~Utf16Flag) << 32);
}

bool TEditLineStore::IsUtf16(const TRecord &R)
{
    return (R.OffsetHigh & Utf16Flag) != 0;
}

QString TEditLineStore::Line(int Index) const
{
    const TRecord &R = FRecords[Index];
    if (R.Size == 0)
        return QString();
    const char *Bytes = FArena.Data() + OffsetOf(R);
    if (!IsUtf16(R))
        return QString::fromUtf8(QByteArrayView(Bytes, R.Size));
    // The arena keeps no alignment, so the units are copied bytewise.
    QString S(qsizetype(R.Size / 2), Qt::Uninitialized);
    std::memcpy(S.data(), Bytes, R.Size);
    return S;
}

TEditLineStore::TRecord TEditLineStore::Append(QStringView S)
{
    const qsizetype Start = FArena.Size();
    if (S.isEmpty())
        return MakeRecord(0, 0, false);
    const qsizetype Utf16Bytes = S.size() * 2;
    if (Utf16Bytes > MaxLineBytes)
        throw std::length_error("line too long");
    if (Utf8RoundTrips(S)) {
        QStringEncoder Encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        FArena.Resize(Start + Encoder.requiredSpace(S.size()));
        const qsizetype Size = Encoder.appendToBuffer(FArena.Data() + Start, S) - (FArena.Data() + Start);
        if (Size <= Utf16Bytes) {
            FArena.Resize(Start + Size);
            FPendingStart = FArena.Size();
            return MakeRecord(Start, Size, false);
        }
    }
    FArena.Resize(Start + Utf16Bytes);
    std::memcpy(FArena.Data() + Start, S.utf16(), size_t(Utf16Bytes));
    FPendingStart = FArena.Size();
    return MakeRecord(Start, Utf16Bytes, true);
}

void TEditLineStore::Discard(const TRecord &R)
{
    if (R.Size == 0)
        return;
    if (OffsetOf(R) + R.Size == FArena.Size()) {
        FArena.Resize(OffsetOf(R));
        FPendingStart = FArena.Size();
    } else {
        FWasted += R.Size;
    }
}

void TEditLineStore::SetLine(int Index, QStringView S)
{
    const TRecord Old = FRecords[Index];
    const bool OldAtEnd = Old.Size != 0 && OffsetOf(Old) + Old.Size == FArena.Size();
    if (OldAtEnd) {
        // The last bytes of the arena: the new text takes their place.
        FArena.Resize(OffsetOf(Old));
        try {
            FRecords[Index] = Append(S);
        } catch (...) {
            FArena.Resize(OffsetOf(Old) + Old.Size);
            FPendingStart = FArena.Size();
            throw;
        }
        return;
    }
    TRecord New = Append(S);
    if (New.Size != 0 && New.Size <= Old.Size) {
        // It fits where the old text was.
        std::memmove(FArena.Data() + OffsetOf(Old), FArena.Data() + OffsetOf(New), New.Size);
        FArena.Resize(OffsetOf(New));
        FPendingStart = FArena.Size();
        FWasted += Old.Size - New.Size;
        New = MakeRecord(OffsetOf(Old), New.Size, IsUtf16(New));
    } else {
        FWasted += Old.Size;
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
}

void TEditLineStore::AppendBytes(QByteArrayView Utf8)
{
    while (PendingBytes() + Utf8.size() > MaxBuiltLineBytes) {
        const qsizetype Room = MaxBuiltLineBytes - PendingBytes();
        AppendBytes(Utf8.first(Room));
        EndLine();
        Utf8 = Utf8.sliced(Room);
    }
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
    const qsizetype Size = PendingBytes();
    FRecords.Insert(FRecords.Size(), Size == 0 ? MakeRecord(0, 0, false) : MakeRecord(FPendingStart, Size, false));
    FPendingStart = FArena.Size();
}

void TEditLineStore::RecodeCp1252()
{
    const auto &Table = Cp1252Table();
    const qsizetype Used = FArena.Size();
    qsizetype Growth = 0;
    for (qsizetype i = 0; i < Used; ++i)
        Growth += Table[quint8(FArena[i])].Size - 1;
    if (Growth == 0)
        return;
    FArena.Resize(Used + Growth);
    // Every byte only grows, so writing from the end backwards never
    // overwrites a byte not yet read.
    char *const Arena = FArena.Data();
    qsizetype Write = Used + Growth;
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
        TRecord &R = FRecords[k];
        if (R.Size == 0)
            continue;
        const qsizetype End = Write;
        RecodeRange(OffsetOf(R), OffsetOf(R) + R.Size);
        R = MakeRecord(Write, End - Write, false);
    }
    Q_ASSERT(Write == 0);
}

void TEditLineStore::Squeeze()
{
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
        if (FRecords[i].Size != 0)
            Order.push_back(i);
    std::sort(Order.begin(), Order.end(),
              [this](int A, int B) { return OffsetOf(FRecords[A]) < OffsetOf(FRecords[B]); });
    qsizetype Write = 0;
    for (const int i : Order) {
        TRecord &R = FRecords[i];
        std::memmove(FArena.Data() + Write, FArena.Data() + OffsetOf(R), R.Size);
        R = MakeRecord(Write, R.Size, IsUtf16(R));
        Write += R.Size;
    }
    FArena.Resize(Write);
    FPendingStart = Write;
    FWasted = 0;
    if (FArena.Capacity() > 2 * Write)
        FArena.Squeeze();
}
