/*
 * Breaks long lines and cuts text into pieces at line ends, both counting columns in UTF-16 units
 * from the last CR or LF.
 */
#include "app/preview/TextLines.h"

namespace {

bool IsLineEnd(QChar C)
{
    return C == u'\n' || C == u'\r';
}

bool HasLongLine(const QString &Text, int Width)
{
    qsizetype Column = 0;
    for (const QChar C : Text) {
        Column = IsLineEnd(C) ? 0 : Column + 1;
        if (Column > Width)
            return true;
    }
    return false;
}

}  // namespace

QString BreakLongTextLines(const QString &Text, int Width)
{
    // Below 2, stepping back over a surrogate pair could leave a cut of no characters.
    if (Width < 2 || !HasLongLine(Text, Width))
        return Text;
    QString Result;
    Result.reserve(Text.size() + Text.size() / Width + 1);
    const QStringView All(Text);
    qsizetype At = 0;
    while (At < All.size()) {
        qsizetype End = At;
        while (End < All.size() && !IsLineEnd(All.at(End)))
            ++End;
        // E.g. Width 4 and abcdefghij followed by LF give abcd, efgh and ij, each ended by LF.
        while (End - At > Width) {
            qsizetype Cut = At + Width;
            // A surrogate pair is one character on the screen: never split.
            if (All.at(Cut - 1).isHighSurrogate() && All.at(Cut).isLowSurrogate())
                --Cut;
            Result.append(All.mid(At, Cut - At));
            Result.append(u'\n');
            At = Cut;
        }
        const qsizetype Next = End < All.size() ? End + 1 : End;
        Result.append(All.mid(At, Next - At));
        At = Next;
    }
    return Result;
}

qsizetype PieceEnd(const QString &Text, qsizetype From, qsizetype Size)
{
    qsizetype At = From + Size;
    while (At < Text.size() && !IsLineEnd(Text.at(At)))
        ++At;
    if (At >= Text.size())
        return Text.size();
    // E.g. Text aaaa CR LF bb, From 0, Size 2: the scan stops at the CR at 4, steps onto the LF
    // and returns 6.
    if (Text.at(At) == u'\r' && At + 1 < Text.size() && Text.at(At + 1) == u'\n')
        ++At;
    return At + 1;
}
