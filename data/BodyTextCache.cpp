#include "data/BodyTextCache.h"

#include "data/ScrambledString.h"
#include "data/ThemeItems.h"
#include "platform/rtf/Rtf.h"

#include <QChar>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Bodies in hand and bodies of the working copy hash with seeds of their
// own, so the one is never taken for the other.
constexpr quint64 FirstSeed = 0x9E3779B97F4A7C15ULL;
constexpr quint64 SecondSeed = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 FirstStoredSeed = 0x165667B19E3779F9ULL;
constexpr quint64 SecondStoredSeed = 0x85EBCA77C2B2AE63ULL;

// The working copy is read in blocks of this size while the bodies a search
// lacks are collected.
constexpr qint64 SweepBlock = 1 << 20;

char16_t FoldAscii(char16_t C)
{
    return C >= u'A' && C <= u'Z' ? char16_t(C + (u'a' - u'A')) : C;
}

quint64 Mix(quint64 H)
{
    H ^= H >> 33;
    H *= 0xFF51AFD7ED558CCDULL;
    H ^= H >> 33;
    H *= 0xC4CEB9FE1A85EC53ULL;
    H ^= H >> 33;
    return H;
}

// Two hashes of Data in one pass over it, eight bytes at a time.
TBodyKey Fingerprint(QByteArrayView Data, quint64 First, quint64 Second)
{
    const char *Bytes = Data.data();
    const qsizetype Size = Data.size();
    quint64 A = First ^ quint64(Size);
    quint64 B = Second + quint64(Size);
    qsizetype I = 0;
    for (; I + 8 <= Size; I += 8) {
        quint64 Word;
        std::memcpy(&Word, Bytes + I, 8);
        A = (A ^ Word) * 0x100000001B3ULL;
        A = (A << 29) | (A >> 35);
        B = (B + Word) * 0x9FB21C651E98DF25ULL;
        B ^= B >> 31;
    }
    quint64 Tail = 0;
    // An empty body may have no bytes at all (Bytes null).
    if (I < Size)
        std::memcpy(&Tail, Bytes + I, size_t(Size - I));
    A = Mix(A ^ Tail);
    B = Mix(B + Tail + 0x5851F42D4C957F2DULL);
    return {size_t(A), size_t(B)};
}

// The UTF-8 rich text held by UTF-16LE bytes (an odd last byte dropped). A
// rich text of 7-bit characters only, as RTF mostly is, is taken over byte
// by byte without a detour through a string.
QByteArray Utf8OfUtf16(const QByteArray &Utf16)
{
    const qsizetype Units = Utf16.size() / 2;
    const auto *In = reinterpret_cast<const uchar *>(Utf16.constData());
    QByteArray Ascii(Units, Qt::Uninitialized);
    char *Out = Ascii.data();
    for (qsizetype I = 0; I < Units; ++I) {
        const uchar Low = In[2 * I];
        if (In[2 * I + 1] != 0 || Low >= 0x80) {
            QString Text(Units, Qt::Uninitialized);
            qFromLittleEndian<char16_t>(In, Units, Text.data());
            return Text.toUtf8();
        }
        Out[I] = char(Low);
    }
    return Ascii;
}

}  // namespace

QString FoldCase(QStringView Text)
{
    QString Result(Text.size(), Qt::Uninitialized);
    QChar *Out = Result.data();
    const qsizetype Size = Text.size();
    for (qsizetype I = 0; I < Size; ++I) {
        const QChar C = Text[I];
        if (C.unicode() < 0x80) {
            Out[I] = QChar(FoldAscii(C.unicode()));
            continue;
        }
        if (C.isHighSurrogate() && I + 1 < Size && Text[I + 1].isLowSurrogate()) {
            const char32_t Folded = QChar::toCaseFolded(QChar::surrogateToUcs4(C, Text[I + 1]));
            if (QChar::requiresSurrogates(Folded)) {
                Out[I] = QChar(QChar::highSurrogate(Folded));
                Out[I + 1] = QChar(QChar::lowSurrogate(Folded));
            } else {
                Out[I] = C;
                Out[I + 1] = Text[I + 1];
            }
            ++I;
            continue;
        }
        const char32_t Folded = QChar::toCaseFolded(char32_t(C.unicode()));
        Out[I] = QChar::requiresSurrogates(Folded) ? C : QChar(char16_t(Folded));
    }
    return Result;
}

TBodyKey StoredBodyKey(QByteArrayView Stored)
{
    return Fingerprint(Stored, FirstStoredSeed, SecondStoredSeed);
}

void TBodyTextCache::Convert(TBodyTextJob &Job)
{
    if (Job.Scrambled) {
        ScrambleData(Job.Bytes.data(), Job.Bytes.size());
        Job.Bytes = Utf8OfUtf16(Job.Bytes);
    }
    Job.Plain = RtfToPlainText(Job.Bytes);
    // The conversion reserves room for as many characters as the rich text
    // has bytes; the kept text gives back what its mark-up took.
    Job.Plain.squeeze();
    Job.Bytes = QByteArray();
}

const QString &TBodyTextCache::PlainText(const TThemeItem &Item)
{
    if (!FInPass || Item.Position() < 0)
        return PlainText(Item.RichText());
    const auto Known = FStored.constFind(&Item);
    if (Known != FStored.constEnd() && Known->Position == Item.Position())
        return Lookup(Known->Key, [this, &Item] {
            return TBodyTextJob{{}, ReadWorkingCopy(Item.Position()), true, {}};
        });
    QByteArray Stored = ReadWorkingCopy(Item.Position());
    const TBodyKey Key = StoredBodyKey(Stored);
    return Lookup(Key, [&Stored] { return TBodyTextJob{{}, std::move(Stored), true, {}}; });
}

const QString &TBodyTextCache::PlainText(QStringView RichText)
{
    const QByteArrayView Bytes(reinterpret_cast<const char *>(RichText.utf16()), RichText.size() * 2);
    const TBodyKey Key = Fingerprint(Bytes, FirstSeed, SecondSeed);
    return Lookup(Key, [RichText] { return TBodyTextJob{{}, RichText.toUtf8(), false, {}}; });
}

template <typename TMakeJob> const QString &TBodyTextCache::Lookup(const TBodyKey &Key, TMakeJob MakeJob)
{
    auto It = FTexts.find(Key);
    if (It == FTexts.end()) {
        TBodyTextJob Job = MakeJob();
        Convert(Job);
        ++FConversions;
        It = FTexts.insert(Key, TText{std::move(Job.Plain), 0});
    }
    It->Pass = FPass;
    return It->Plain;
}

std::vector<TBodyTextJob> TBodyTextCache::MissingBodies(const std::vector<const TThemeItem *> &Items)
{
    BeginPass();
    std::vector<TBodyTextJob> Jobs;
    // Copied entries share their bodies: each is converted once.
    QSet<TBodyKey> Queued;
    const auto Queue = [this, &Jobs, &Queued](const TBodyKey &Key, QByteArray Bytes, bool Scrambled) {
        if (FTexts.contains(Key) || Queued.contains(Key))
            return;
        Queued.insert(Key);
        Jobs.push_back({Key, std::move(Bytes), Scrambled, {}});
    };
    std::vector<const TThemeItem *> Stored;
    for (const TThemeItem *Item : Items) {
        if (Item->Position() >= 0) {
            Stored.push_back(Item);
            continue;
        }
        const QString Rich = Item->RichText();
        const QByteArrayView Bytes(reinterpret_cast<const char *>(Rich.utf16()), Rich.size() * 2);
        const TBodyKey Key = Fingerprint(Bytes, FirstSeed, SecondSeed);
        Queue(Key, Rich.toUtf8(), false);
    }
    if (Stored.empty() || !OpenWorkingCopy())
        return Jobs;
    std::sort(Stored.begin(), Stored.end(),
              [](const TThemeItem *A, const TThemeItem *B) { return A->Position() < B->Position(); });
    // One block of the working copy at a time; a body that reaches past the
    // block starts the next block.
    QByteArray Block;
    qint64 BlockStart = 0;
    for (const TThemeItem *Item : Stored) {
        const qint64 Position = Item->Position();
        QByteArray Data;
        qint64 Offset = Position - BlockStart;
        quint32 Length = 0;
        if (Offset < 0 || Offset + 4 > Block.size()) {
            FWorkingCopy.seek(Position);
            Block = FWorkingCopy.read(SweepBlock);
            BlockStart = Position;
            Offset = 0;
        }
        if (Offset + 4 <= Block.size()) {
            Length = qFromLittleEndian<quint32>(Block.constData() + Offset);
            const qint64 Bytes = qint64(qint32(Length)) > 0 ? 2 * qint64(Length) : 0;
            if (Offset + 4 + Bytes <= Block.size())
                Data = Block.mid(Offset + 4, Bytes);
            else if (!ReadStringAt(FWorkingCopy, Position, Data))
                Data.clear();
        }
        const TBodyKey Key = StoredBodyKey(Data);
        FStored.insert(Item, TStoredBody{Position, Key});
        Queue(Key, std::move(Data), true);
    }
    return Jobs;
}

void TBodyTextCache::Keep(std::vector<TBodyTextJob> &Jobs)
{
    for (TBodyTextJob &Job : Jobs) {
        if (FTexts.contains(Job.Key))
            continue;
        ++FConversions;
        FTexts.insert(Job.Key, TText{std::move(Job.Plain), FPass});
    }
}

bool TBodyTextCache::OpenWorkingCopy()
{
    if (FWorkingCopy.isOpen())
        return true;
    FWorkingCopy.setFileName(TThemeItems::WorkingCopyName());
    return FWorkingCopy.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

QByteArray TBodyTextCache::ReadWorkingCopy(qint64 Position)
{
    QByteArray Data;
    if (!OpenWorkingCopy() || !ReadStringAt(FWorkingCopy, Position, Data))
        Data.clear();
    return Data;
}

void TBodyTextCache::BeginPass()
{
    if (FInPass)
        return;
    ++FPass;
    FInPass = true;
}

void TBodyTextCache::EndPass()
{
    FInPass = false;
    FStored.clear();
    FWorkingCopy.close();
    FTexts.removeIf([this](const QHash<TBodyKey, TText>::iterator &It) { return It->Pass != FPass; });
}
