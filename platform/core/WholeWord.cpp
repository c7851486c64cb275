#include "platform/core/WholeWord.h"

namespace {

// Index of Text lies between the two halves of a surrogate pair.
bool SplitsSurrogatePair(QStringView Text, qsizetype Index)
{
    return Index > 0 && Index < Text.size() && Text[Index - 1].isHighSurrogate() && Text[Index].isLowSurrogate();
}

// The code point that ends just before Index; Index is no split pair.
char32_t CodePointBefore(QStringView Text, qsizetype Index)
{
    const QChar Last = Text[Index - 1];
    if (Last.isLowSurrogate() && Index >= 2 && Text[Index - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(Text[Index - 2], Last);
    return Last.unicode();
}

// The code point that begins at Index; Index is no split pair.
char32_t CodePointAt(QStringView Text, qsizetype Index)
{
    const QChar First = Text[Index];
    if (First.isHighSurrogate() && Index + 1 < Text.size() && Text[Index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(First, Text[Index + 1]);
    return First.unicode();
}

}  // namespace

bool IsWholeWordIn(QStringView Text, qsizetype Start, qsizetype Length, TWordCharTest IsWordChar)
{
    const qsizetype End = Start + Length;
    if (SplitsSurrogatePair(Text, Start) || SplitsSurrogatePair(Text, End))
        return false;
    return (Start <= 0 || !IsWordChar(CodePointBefore(Text, Start)))
           && (End >= Text.size() || !IsWordChar(CodePointAt(Text, End)));
}
