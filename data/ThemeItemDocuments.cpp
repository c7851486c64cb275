#include "data/ThemeItemDocuments.h"

#include "data/ScrambledString.h"
#include "platform/core/HugePages.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace {

qint32 LengthAt(const char *Data)
{
    qint32 length;
    std::memcpy(&length, Data, sizeof length);
    return length;
}

// Decodes the packed document at P into Out; where the next one starts.
const char *Unpacked(const char *P, qsizetype Width, QString &Out)
{
    const qint32 length = LengthAt(P);
    P += sizeof length;
    if (Width == 1) {
        Out = QString::fromLatin1(P, length);
    } else {
        Out = QString(length, Qt::Uninitialized);
        std::memcpy(Out.data(), P, 2 * std::size_t(length));
    }
    return P + Width * length;
}

}  // namespace

void TThemeItemDocuments::TPacker::Clear()
{
    FData.resize(0);
    FData.append(char(1));
    FCount = 0;
}

// Rewrites the Latin-1 characters packed so far as UTF-16.
void TThemeItemDocuments::TPacker::Widen()
{
    QByteArray wide;
    wide.reserve(2 * FData.size());
    wide.append(char(2));
    const char *p = FData.constData() + 1;
    for (int i = 0; i < FCount; ++i) {
        const qint32 length = LengthAt(p);
        wide.append(p, sizeof length);
        p += sizeof length;
        for (qint32 k = 0; k < length; ++k) {
            const char16_t c = static_cast<unsigned char>(p[k]);
            wide.append(reinterpret_cast<const char *>(&c), sizeof c);
        }
        p += length;
    }
    FData = std::move(wide);
}

char *TThemeItemDocuments::TPacker::Extend(qint32 Length)
{
    const qsizetype at = FData.size();
    FData.resize(at + qsizetype(sizeof Length) + FData.at(0) * qsizetype(Length));
    std::memcpy(FData.data() + at, &Length, sizeof Length);
    ++FCount;
    return FData.data() + at + sizeof Length;
}

void TThemeItemDocuments::TPacker::AppendScrambled(const char *Data, qint32 Length)
{
    if (FData.isEmpty())
        Clear();
    if (FData.at(0) == 1) {
        if (UnscrambleToLatin1(Data, Length, Extend(Length)))
            return;
        --FCount;
        FData.resize(FData.size() - qsizetype(sizeof Length) - Length);
        Widen();
    }
    UnscrambleTo(Data, Length, Extend(Length));
}

const char *TThemeItemDocuments::TPacker::Store()
{
    // Small blocks serve the few documents of most files; once a file has
    // filled a huge page's worth, the next blocks are huge pages.
    constexpr qsizetype BlockSize = 64 * 1024;
    if (FBlockSize - FBlockUsed < FData.size()) {
        if (FStored >= qsizetype(HugePageSize)) {
            const std::size_t bytes = (std::size_t(FData.size()) + HugePageSize - 1) & ~(HugePageSize - 1);
            FBlock.reset(static_cast<char *>(AllocateHugeBlock(bytes)),
                         [bytes](char *Block) { FreeHugeBlock(Block, bytes); });
            FBlockSize = qsizetype(bytes);
        } else {
            FBlockSize = std::max(BlockSize, FData.size());
            FBlock.reset(new char[std::size_t(FBlockSize)]);
        }
        FBlockUsed = 0;
    }
    char *at = FBlock.get() + FBlockUsed;
    std::memcpy(at, FData.constData(), std::size_t(FData.size()));
    FBlockUsed += FData.size();
    FStored += FData.size();
    return at;
}

void TThemeItemDocuments::SetPacked(TPacker &Packer)
{
    TStringList::ClearItems();
    FPacked.reset();
    FPackedCount = 0;
    if (Packer.FCount == 0 || Packer.FCount > MaxPacked) {
        TStringList::SetCapacity(Packer.FCount);
        const char *p = Packer.FData.constData() + 1;
        QString line;
        for (int i = 0; i < Packer.FCount; ++i) {
            p = Unpacked(p, Packer.FData.at(0), line);
            TStringList::InsertItem(i, line, nullptr);
        }
        return;
    }
    const char *at = Packer.Store();
    FPacked = std::shared_ptr<const char[]>(Packer.FBlock, at);
    FPackedCount = Packer.FCount;
}

bool TThemeItemDocuments::SharesBlockWith(const TThemeItemDocuments &Other) const
{
    return FPacked && !FPacked.owner_before(Other.FPacked) && !Other.FPacked.owner_before(FPacked);
}

void TThemeItemDocuments::Unpack()
{
    if (!IsPacked())
        return;
    QList<QString> lines(FPackedCount);
    const char *p = FPacked.get() + 1;
    for (QString &line : lines)
        p = Unpacked(p, FPacked[0], line);
    FPacked.reset();
    FPackedCount = 0;
    TStringList::SetCapacity(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        TStringList::InsertItem(i, lines[i], nullptr);
}

int TThemeItemDocuments::GetCount() const
{
    return IsPacked() ? FPackedCount : TStringList::GetCount();
}

QString TThemeItemDocuments::Get(int Index) const
{
    if (!IsPacked())
        return TStringList::Get(Index);
    const qsizetype width = FPacked[0];
    const char *p = FPacked.get() + 1;
    for (int i = 0; i < Index; ++i)
        p += sizeof(qint32) + width * LengthAt(p);
    QString result;
    Unpacked(p, width, result);
    return result;
}

void TThemeItemDocuments::Put(int Index, const QString &S)
{
    Unpack();
    TStringList::Put(Index, S);
}

TObject *TThemeItemDocuments::GetObject(int Index) const
{
    return IsPacked() ? nullptr : TStringList::GetObject(Index);
}

void TThemeItemDocuments::PutObject(int Index, TObject *AObject)
{
    Unpack();
    TStringList::PutObject(Index, AObject);
}

void TThemeItemDocuments::InsertItem(int Index, const QString &S, TObject *AObject)
{
    Unpack();
    TStringList::InsertItem(Index, S, AObject);
}

void TThemeItemDocuments::DeleteItem(int Index)
{
    Unpack();
    TStringList::DeleteItem(Index);
}

void TThemeItemDocuments::ClearItems()
{
    FPacked.reset();
    FPackedCount = 0;
    TStringList::ClearItems();
}

void TThemeItemDocuments::SetCapacity(int Capacity)
{
    Unpack();
    TStringList::SetCapacity(Capacity);
}
