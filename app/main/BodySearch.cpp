#include "app/main/BodySearch.h"

#include <optional>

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

std::vector<int> ReplacedOccurrences(const QString &Body, const QString &Text, const QString &Replacement, int Start,
                                     TSearchTypes Types)
{
    std::vector<int> Positions;
    const Qt::CaseSensitivity Case = Types.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The character before Start once the replacements before it are made;
    // none at the text's beginning.
    std::optional<QChar> Before;
    bool Replaced = false;
    for (int From = Start;;) {
        int Pos = -1;
        if (Types.WholeWord && Replaced && From < Body.size()) {
            // An occurrence right after the last replacement has that
            // replacement before it, not what it replaced.
            const int End = From + int(Text.size());
            const bool Found = End <= Body.size()
                && QStringView(Body).sliced(From, Text.size()).compare(Text, Case) == 0;
            const bool Whole = (!Before || !IsWordChar(*Before)) && (End >= Body.size() || !IsWordChar(Body.at(End)));
            Pos = Found && Whole ? From : FindInBody(Body, Text, From + 1, Types);
        } else {
            Pos = FindInBody(Body, Text, From, Types);
        }
        if (Pos < 0)
            return Positions;
        Positions.push_back(Pos);
        if (!Replacement.isEmpty())
            Before = Replacement.back();
        else if (!(Replaced && Pos == From))
            Before = Pos > 0 ? std::optional<QChar>(Body.at(Pos - 1)) : std::nullopt;
        Replaced = true;
        From = Pos + int(Text.size());
    }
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
