#include "data/BodyTextCache.h"

#include "data/PVTypes.h"
#include "platform/rtf/Rtf.h"

#include <QChar>

namespace {

// Two independent hashes of the rich text: a body differs from a cached one
// unless both agree, which for distinct texts is vanishingly unlikely.
constexpr size_t FirstSeed = 0x9E3779B9;
constexpr size_t SecondSeed = 0x27D4EB4F;

}  // namespace

QString FoldCase(QStringView Text)
{
    QString Result(Text.size(), Qt::Uninitialized);
    QChar *Out = Result.data();
    const qsizetype Size = Text.size();
    for (qsizetype I = 0; I < Size; ++I) {
        const QChar C = Text[I];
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
    return PlainText(Item.RichText(), Folded);
}

const QString &TBodyTextCache::PlainText(QStringView RichText, bool Folded)
{
    const TKey Key(qHash(RichText, FirstSeed), qHash(RichText, SecondSeed));
    auto It = FTexts.find(Key);
    if (It == FTexts.end()) {
        TText Text;
        Text.Plain = RtfToPlainText(RichText.toUtf8());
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

void TBodyTextCache::BeginPass()
{
    ++FPass;
}

void TBodyTextCache::EndPass()
{
    FTexts.removeIf([this](const QHash<TKey, TText>::iterator &It) { return It->Pass != FPass; });
}
