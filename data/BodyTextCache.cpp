#include "data/BodyTextCache.h"

#include "data/ScrambledString.h"
#include "data/ThemeItems.h"
#include "platform/rtf/Rtf.h"

#include <QChar>
#include <QSet>
#include <QThread>
#include <QThreadPool>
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

// The working copy is read in blocks of this size while the fingerprints of
// its bodies are taken.
constexpr qint64 SweepBlock = 256 << 10;
// Fewer stored bodies than this are fingerprinted on the calling thread.
constexpr size_t ShortestKeyRun = 256;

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

TBodyTextJob JobOf(const TBodyKey &Key, QByteArray Bytes, bool Scrambled)
{
    TBodyTextJob Job;
    Job.Key = Key;
    Job.Bytes = std::move(Bytes);
    Job.Scrambled = Scrambled;
    return Job;
}

// The UTF-8 rich text held by scrambled UTF-16LE bytes (an odd last byte
// dropped), into Rich. A rich text of 7-bit characters only, as RTF mostly
// is, is taken over byte by byte without a detour through a string.
void Utf8OfStored(const QByteArray &Stored, QByteArray &Rich)
{
    const qsizetype Units = Stored.size() / 2;
    Rich.resize(Units);
    if (UnscrambleToLatin1(Stored.constData(), Units, Rich.data())
        && std::none_of(Rich.cbegin(), Rich.cend(), [](char C) { return C & 0x80; }))
        return;
    QString Text(Units, Qt::Uninitialized);
    UnscrambleTo(Stored.constData(), Units, Text.data());
    Rich = Text.toUtf8();
}

// The fingerprints of the stored bodies at the positions Stored[From, To)
// (in ascending order) in the working copy FileName, into Keys, read a
// block at a time into the same room; a body that reaches past the block
// starts the next block. A body that cannot be read counts as empty.
void TakeStoredKeys(const QString &FileName, const std::vector<std::pair<qint64, const TThemeItem *>> &Stored,
                    size_t From, size_t To, std::vector<TBodyKey> &Keys)
{
    QFile File(FileName);
    const bool Open = File.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QByteArray Block(Open ? SweepBlock : 0, Qt::Uninitialized);
    qint64 BlockStart = 0;
    qint64 BlockSize = 0;
    QByteArray Long;
    for (size_t Index = From; Index < To; ++Index) {
        const qint64 Position = Stored[Index].first;
        QByteArrayView Data;
        qint64 Offset = Position - BlockStart;
        if (Open && (Offset < 0 || Offset + 4 > BlockSize)) {
            File.seek(Position);
            BlockSize = std::max<qint64>(File.read(Block.data(), SweepBlock), 0);
            BlockStart = Position;
            Offset = 0;
        }
        if (Offset + 4 <= BlockSize) {
            const quint32 Length = qFromLittleEndian<quint32>(Block.constData() + Offset);
            const qint64 Bytes = qint64(qint32(Length)) > 0 ? 2 * qint64(Length) : 0;
            if (Offset + 4 + Bytes <= BlockSize)
                Data = QByteArrayView(Block.constData() + Offset + 4, Bytes);
            else if (ReadStringAt(File, Position, Long))
                Data = Long;
        }
        Keys[Index] = StoredBodyKey(Data);
    }
}

// The fingerprints of the stored bodies at the positions of Stored (in
// ascending order) in the working copy FileName. Many bodies are shared
// out among threads, a run of neighbouring bodies each.
std::vector<TBodyKey> StoredKeys(const QString &FileName,
                                 const std::vector<std::pair<qint64, const TThemeItem *>> &Stored)
{
    std::vector<TBodyKey> Keys(Stored.size());
    const size_t Threads = size_t(std::max(1, QThread::idealThreadCount()));
    const size_t RunLength = std::max(ShortestKeyRun, (Stored.size() + Threads - 1) / Threads);
    if (Stored.size() <= RunLength) {
        TakeStoredKeys(FileName, Stored, 0, Stored.size(), Keys);
        return Keys;
    }
    QThreadPool Pool;
    for (size_t From = 0; From < Stored.size(); From += RunLength) {
        const size_t To = std::min(Stored.size(), From + RunLength);
        Pool.start([&FileName, &Stored, &Keys, From, To] { TakeStoredKeys(FileName, Stored, From, To, Keys); });
    }
    Pool.waitForDone();
    return Keys;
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

TPlainText::TPlainText(const QString &Text)
{
    // The conversion reserves room for as many characters as the rich text
    // has bytes; the kept text gives back what its mark-up took.
    if (std::all_of(Text.cbegin(), Text.cend(), [](QChar C) { return C.unicode() <= 0xFF; })) {
        FLatin1 = Text.toLatin1();
        return;
    }
    FUtf16 = Text;
    FUtf16.squeeze();
}

void TStoredBodyReader::Read(qint64 Position, QByteArray &Data) const
{
    std::unique_ptr<THandle> Handle;
    {
        const QMutexLocker Lock(&FMutex);
        if (!FFree.empty()) {
            Handle = std::move(FFree.back());
            FFree.pop_back();
        }
    }
    if (!Handle) {
        Handle = std::make_unique<THandle>();
        Handle->File.setFileName(FFileName);
        if (!Handle->File.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            Data.clear();
            return;
        }
        Handle->Size = Handle->File.size();
    }
    QFile *const File = &Handle->File;
    char Field[4];
    const qint64 Size = Handle->Size;
    qint64 Bytes = 0;
    if (Position >= 0 && Size - Position >= 4 && File->seek(Position) && File->read(Field, 4) == 4)
        Bytes = 2 * qint64(std::max(qFromLittleEndian<qint32>(Field), 0));
    if (Bytes > Size - Position - 4)
        Bytes = 0;
    Data.resize(Bytes);
    if (Bytes > 0 && File->read(Data.data(), Bytes) != Bytes)
        Data.clear();
    const QMutexLocker Lock(&FMutex);
    FFree.push_back(std::move(Handle));
}

void TBodyTextCache::Convert(TBodyTextJob &Job)
{
    // The bytes read and the rich text they hold, their room kept by each
    // thread from body to body.
    thread_local QByteArray Stored;
    thread_local QByteArray Rich;
    if (Job.Source) {
        Job.Source->Read(Job.Position, Stored);
        if (StoredBodyKey(Stored) != Job.Key)
            return;
        Utf8OfStored(Stored, Rich);
        Job.Plain = TPlainText(RtfToPlainText(Rich));
        Job.Source.reset();
    } else if (Job.Scrambled) {
        Utf8OfStored(Job.Bytes, Rich);
        Job.Plain = TPlainText(RtfToPlainText(Rich));
    } else {
        Job.Plain = TPlainText(RtfToPlainText(Job.Bytes));
    }
    Job.Bytes = QByteArray();
    Job.Done = true;
}

const TPlainText &TBodyTextCache::PlainText(const TThemeItem &Item)
{
    if (!FInPass || Item.Position() < 0)
        return PlainText(Item.RichText());
    const auto Known = FStored.constFind(&Item);
    if (Known != FStored.constEnd() && Known->Position == Item.Position())
        return Lookup(Known->Key, [this, &Item] {
            return JobOf({}, ReadWorkingCopy(Item.Position()), true);
        });
    QByteArray Stored = ReadWorkingCopy(Item.Position());
    const TBodyKey Key = StoredBodyKey(Stored);
    return Lookup(Key, [&Stored] { return JobOf({}, std::move(Stored), true); });
}

const TPlainText &TBodyTextCache::PlainText(QStringView RichText)
{
    const QByteArrayView Bytes(reinterpret_cast<const char *>(RichText.utf16()), RichText.size() * 2);
    const TBodyKey Key = Fingerprint(Bytes, FirstSeed, SecondSeed);
    return Lookup(Key, [RichText] { return JobOf({}, RichText.toUtf8(), false); });
}

template <typename TMakeJob> const TPlainText &TBodyTextCache::Lookup(const TBodyKey &Key, TMakeJob MakeJob)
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
    const auto Missing = [this, &Queued](const TBodyKey &Key) {
        if (FTexts.contains(Key) || Queued.contains(Key))
            return false;
        Queued.insert(Key);
        return true;
    };
    Jobs.reserve(Items.size());
    Queued.reserve(qsizetype(Items.size()));
    FStored.reserve(qsizetype(Items.size()));
    // The stored bodies by where they stand in the working copy.
    std::vector<std::pair<qint64, const TThemeItem *>> Stored;
    for (const TThemeItem *Item : Items) {
        if (const qint64 Position = Item->Position(); Position >= 0) {
            Stored.emplace_back(Position, Item);
            continue;
        }
        const QString Rich = Item->RichText();
        const QByteArrayView Bytes(reinterpret_cast<const char *>(Rich.utf16()), Rich.size() * 2);
        const TBodyKey Key = Fingerprint(Bytes, FirstSeed, SecondSeed);
        if (Missing(Key))
            Jobs.push_back(JobOf(Key, Rich.toUtf8(), false));
    }
    if (Stored.empty() || !OpenWorkingCopy())
        return Jobs;
    std::sort(Stored.begin(), Stored.end(),
              [](const auto &A, const auto &B) { return A.first < B.first; });
    // The bodies missing are read again by the conversion, on its threads:
    // none is kept here.
    const auto Source = std::make_shared<const TStoredBodyReader>(FWorkingCopy.fileName());
    const std::vector<TBodyKey> Keys = StoredKeys(FWorkingCopy.fileName(), Stored);
    for (size_t Index = 0; Index < Stored.size(); ++Index) {
        const auto &[Position, Item] = Stored[Index];
        FStored.insert(Item, TStoredBody{Position, Keys[Index]});
        if (Missing(Keys[Index])) {
            Jobs.push_back(JobOf(Keys[Index], {}, true));
            Jobs.back().Position = Position;
            Jobs.back().Source = Source;
        }
    }
    return Jobs;
}

void TBodyTextCache::Keep(std::vector<TBodyTextJob> &Jobs)
{
    FTexts.reserve(FTexts.size() + qsizetype(Jobs.size()));
    for (TBodyTextJob &Job : Jobs) {
        if (!Job.Done || FTexts.contains(Job.Key))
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
