#include "app/main/BodySearch.h"

namespace {

bool IsWordChar(QChar C)
{
    return C.isLetterOrNumber() || C == QLatin1Char('_');
}

bool IsWholeWord(const QString &Body, int Start, int Length)
{
    const int End = Start + Length;
    return (Start == 0 || !IsWordChar(Body.at(Start - 1))) && (End >= Body.size() || !IsWordChar(Body.at(End)));
}

}  // namespace

int FindInBody(const QString &Body, const QString &Text, int Start, TSearchTypes Types)
{
    if (Text.isEmpty() || Start < 0 || Start > Body.size())
        return -1;
    const Qt::CaseSensitivity Case = Types.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int Pos = Body.indexOf(Text, Start, Case); Pos >= 0; Pos = Body.indexOf(Text, Pos + 1, Case)) {
        if (!Types.WholeWord || IsWholeWord(Body, Pos, Text.size()))
            return Pos;
    }
    return -1;
}

bool IsOccurrence(const QString &Body, int Start, int Length, const QString &Text, TSearchTypes Types)
{
    return Length == Text.size() && Start >= 0 && FindInBody(Body, Text, Start, Types) == Start;
}

QString NotFoundMessage(const QString &Text, bool AskForNext)
{
    QString Message = QStringLiteral("Konnte \"") + Text + QStringLiteral("\" nicht finden.");
    if (AskForNext)
        Message += QStringLiteral(" Im Nächsten suchen?");
    return Message;
}
