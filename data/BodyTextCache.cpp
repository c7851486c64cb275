#include "data/BodyTextCache.h"

#include "data/BodyStorage.h"
#include "data/ScrambledString.h"
#include "data/ThemeItems.h"
#include "platform/rtf/Rtf.h"

#include <QChar>

namespace {

// Two independent hashes of a body: a body differs from a cached one unless
// both agree, which for distinct bodies is vanishingly unlikely. The stored
// bytes of the working copy and rich texts in hand hash with seeds of their
// own.
constexpr size_t FirstSeed = 0x9E3779B9;
constexpr size_t SecondSeed = 0x27D4EB4F;
constexpr size_t FirstStoredSeed = 0x165667B1;
constexpr size_t SecondStoredSeed = 0x85EBCA77;

char16_t FoldAscii(char16_t C)
{
    return C >= u'A' && C <= u'Z' ? char16_t(C + (u'a' - u'A')) : C;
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

const QString &TBodyTextCache::PlainText(const TThemeItem &Item, bool Folded)
{
    if (!FInPass || Item.Position() < 0)
        return PlainText(Item.RichText(), Folded);
    const QByteArray Stored = ReadWorkingCopy(Item.Position());
    const TKey Key(qHash(QByteArrayView(Stored), FirstStoredSeed), qHash(QByteArrayView(Stored), SecondStoredSeed));
    return Lookup(Key, Folded, [&Stored] { return UnscrambleString(Stored); });
}

const QString &TBodyTextCache::PlainText(QStringView RichText, bool Folded)
{
    const TKey Key(qHash(RichText, FirstSeed), qHash(RichText, SecondSeed));
    return Lookup(Key, Folded, [RichText] { return RichText.toString(); });
}

template <typename TDecode>
const QString &TBodyTextCache::Lookup(const TKey &Key, bool Folded, TDecode Decode)
{
    auto It = FTexts.find(Key);
    if (It == FTexts.end()) {
        TText Text;
        Text.Plain = RtfToPlainText(Decode().toUtf8());
        ++FConversions;
        It = FTexts.insert(Key, std::move(Text));
    }
    It->Pass = FPass;
    if (!Folded)
        return It->Plain;
    if (!It->HasFolded) {
        It->Folded = FoldCase(It->Plain);
        It->HasFolded = true;
    }
    return It->Folded;
}

QByteArray TBodyTextCache::ReadWorkingCopy(qint64 Position)
{
    if (!FWorkingCopy.isOpen()) {
        FWorkingCopy.setFileName(TThemeItems::WorkingCopyName());
        if (!FWorkingCopy.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return {};
    }
    QByteArray Data;
    if (!ReadStringAt(FWorkingCopy, Position, Data))
        Data.clear();
    return Data;
}

void TBodyTextCache::BeginPass()
{
    ++FPass;
    FInPass = true;
}

void TBodyTextCache::EndPass()
{
    FInPass = false;
    FWorkingCopy.close();
    FTexts.removeIf([this](const QHash<TKey, TText>::iterator &It) { return It->Pass != FPass; });
}
