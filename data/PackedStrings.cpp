/*
 * Packs groups of strings into one byte layout: a width byte (1 for Latin-1, 2 for UTF-16), then
 * for each string a native 32-bit length in characters and its characters. TStringPacker builds
 * one group in FData. It starts at width 1 and rewrites the whole group as UTF-16 the first time a
 * string cannot be unscrambled to Latin-1. Store copies the finished group into a shared block and
 * returns a TPackedStrings that points into that block and co-owns it. Readers find a string by
 * stepping over the lengths of the strings before it.
 */
#include "data/PackedStrings.h"

#include "data/ScrambledString.h"
#include "platform/core/HugePages.h"

#include <algorithm>
#include <cstring>

namespace {

// The length field follows arbitrary string data, so it may be unaligned; memcpy reads it without
// an aligned access.
qint32 LengthAt(const char *Data)
{
    qint32 length;
    std::memcpy(&length, Data, sizeof length);
    return length;
}

// Decodes the packed string at P into Out; where the next one starts.
const char *Unpacked(const char *P, qsizetype Width, QString &Out)
{
    const qint32 length = LengthAt(P);
    P += sizeof length;
    // A zero length gives a null QString and consumes no character bytes.
    if (length == 0) {
        Out = QString();
    } else if (Width == 1) {
        Out = QString::fromLatin1(P, length);
    } else {
        Out = QString(length, Qt::Uninitialized);
        // UTF-16 characters are stored in native byte order, so they are copied straight into the
        // string's buffer.
        std::memcpy(Out.data(), P, 2 * std::size_t(length));
    }
    // For example, width 2 and length 3 leave the next string 4 + 6 = 10 bytes past the start of
    // this one.
    return P + Width * length;
}

// The Count strings packed at Data (width byte first).
QList<QString> UnpackedList(const char *Data, int Count)
{
    QList<QString> result(Count);
    // Skips the width byte; Data[0] is then passed to Unpacked as the width for every string.
    const char *p = Data + 1;
    for (QString &line : result)
        p = Unpacked(p, Data[0], line);
    return result;
}

}  // namespace

TPackedStrings::TPackedStrings(std::shared_ptr<const char[]> Data, int Count) : FData(std::move(Data)), FCount(Count)
{
}

QString TPackedStrings::At(int Index) const
{
    const qsizetype width = FData[0];
    const char *p = FData.get() + 1;
    // Index is not checked, so it must be below Count; each step skips 4 + width × length bytes.
    for (int i = 0; i < Index; ++i)
        p += sizeof(qint32) + width * LengthAt(p);
    QString result;
    Unpacked(p, width, result);
    return result;
}

QList<QString> TPackedStrings::ToList() const
{
    // A default-constructed group has count 0 and a null FData, so this guard keeps FData from
    // being read.
    return FCount > 0 ? UnpackedList(FData.get(), FCount) : QList<QString>();
}

bool TPackedStrings::SharesBlockWith(const TPackedStrings &Other) const
{
    // Compares owners, not pointers: groups from one block point to different offsets but share
    // FBlock's control block.
    return FData && !FData.owner_before(Other.FData) && !Other.FData.owner_before(FData);
}

void TStringPacker::Clear()
{
    FData.resize(0);
    // A cleared group starts as Latin-1 (width 1) with no strings.
    FData.append(char(1));
    FCount = 0;
}

// Rewrites the Latin-1 characters packed so far as UTF-16.
void TStringPacker::Widen()
{
    QByteArray wide;
    // Widening doubles only the character bytes, so twice the current size is an upper bound.
    wide.reserve(2 * FData.size());
    wide.append(char(2));
    const char *p = FData.constData() + 1;
    for (int i = 0; i < FCount; ++i) {
        const qint32 length = LengthAt(p);
        wide.append(p, sizeof length);
        p += sizeof length;
        for (qint32 k = 0; k < length; ++k) {
            // The cast to unsigned char keeps bytes 0x80 to 0xFF from sign-extending; each Latin-1
            // byte is the same UTF-16 code unit.
            const char16_t c = static_cast<unsigned char>(p[k]);
            wide.append(reinterpret_cast<const char *>(&c), sizeof c);
        }
        p += length;
    }
    FData = std::move(wide);
}

char *TStringPacker::Extend(qint32 Length)
{
    const qsizetype at = FData.size();
    // Reserves 4 + width × Length bytes; for example, width 2 and Length 5 reserve 14.
    FData.resize(at + qsizetype(sizeof Length) + FData.at(0) * qsizetype(Length));
    std::memcpy(FData.data() + at, &Length, sizeof Length);
    ++FCount;
    return FData.data() + at + sizeof Length;
}

void TStringPacker::AppendScrambled(const char *Data, qint32 Length)
{
    // A packer that was never cleared has no width byte yet.
    if (FData.isEmpty())
        Clear();
    if (FData.at(0) == 1) {
        if (UnscrambleToLatin1(Data, Length, Extend(Length)))
            return;
        --FCount;
        // Drops the failed Latin-1 slot, which is 4 + Length bytes at width 1, so the string can
        // be appended again after widening.
        FData.resize(FData.size() - qsizetype(sizeof Length) - Length);
        Widen();
    }
    UnscrambleTo(Data, Length, Extend(Length));
}

QList<QString> TStringPacker::ToList() const
{
    return FCount > 0 ? UnpackedList(FData.constData(), FCount) : QList<QString>();
}

TPackedStrings TStringPacker::Store()
{
    // Small blocks serve the few strings of small files; once a file has
    // filled a huge page's worth, or the strings stored so far tell that the
    // rest will, the next blocks are huge pages.
    constexpr qsizetype BlockSize = 64 * 1024;
    // A new block is needed only when the current one cannot hold the whole group; at first
    // FBlockSize is 0.
    if (FBlockSize - FBlockUsed < FData.size()) {
        // Projects the total from the average group size; for example, 2000 bytes over 10 stores
        // with 50000 expected stores gives 10,000,000.
        const double expected = FStores > 0 ? double(FStored) / double(FStores) * double(FExpectedStores) : 0;
        if (FStored >= qsizetype(HugePageSize) || expected >= double(HugePageSize)) {
            // Rounds up to a whole number of huge pages; the mask works only if HugePageSize is a
            // power of two.
            const std::size_t bytes = (std::size_t(FData.size()) + HugePageSize - 1) & ~(HugePageSize - 1);
            FBlock.reset(static_cast<char *>(AllocateHugeBlock(bytes)),
                         [bytes](char *Block) { FreeHugeBlock(Block, bytes); });
            FBlockSize = qsizetype(bytes);
        } else {
            // A group larger than 64 KiB gets a block of exactly its own size.
            FBlockSize = std::max(BlockSize, FData.size());
            FBlock.reset(new char[std::size_t(FBlockSize)]);
        }
        FBlockUsed = 0;
    }
    char *at = FBlock.get() + FBlockUsed;
    std::memcpy(at, FData.constData(), std::size_t(FData.size()));
    FBlockUsed += FData.size();
    FStored += FData.size();
    ++FStores;
    // The aliasing constructor shares ownership of FBlock, so a replaced block lives on while any
    // group points into it.
    return TPackedStrings(std::shared_ptr<const char[]>(FBlock, at), FCount);
}
