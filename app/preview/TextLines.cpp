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
    if (Width < 2 || !HasLongLine(Text, Width))
        return Text;
    QString Result;
    Result.reserve(Text.size() + Text.size() / Width + 1);
    qsizetype Column = 0;
    for (qsizetype At = 0; At < Text.size(); ++At) {
        const QChar C = Text.at(At);
        if (IsLineEnd(C)) {
            Column = 0;
            Result.append(C);
            continue;
        }
        // A surrogate pair is one character on the screen: it is never split.
        const qsizetype Length = C.isHighSurrogate() && At + 1 < Text.size() && Text.at(At + 1).isLowSurrogate() ? 2
                                                                                                                 : 1;
        if (Column + Length > Width) {
            Result.append(u'\n');
            Column = 0;
        }
        Result.append(QStringView(Text).mid(At, Length));
        Column += Length;
        At += Length - 1;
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
    if (Text.at(At) == u'\r' && At + 1 < Text.size() && Text.at(At + 1) == u'\n')
        ++At;
    return At + 1;
}
