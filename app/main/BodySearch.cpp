/*
 * Finds a search text in an entry body for the find and replace commands. FindInBody walks the
 * matches that QString::indexOf reports and drops those that fail the whole-word test.
 * ReplacedOccurrences runs that search repeatedly while tracking the last two code units that
 * would stand before each next search position once the earlier replacements are made, so a
 * whole-word test right after a replacement sees the replacement. IsOccurrence checks a given
 * selection against the same rules, and NotFoundMessage forms the German prompt.
 */
#include "app/main/BodySearch.h"

#include "platform/core/WholeWord.h"

#include <algorithm>

namespace {

bool IsWordChar(char32_t C)
{
    // Tested on a whole code point, so a letter beyond the 16-bit range counts as a word
    // character.
    return QChar::isLetterOrNumber(C) || C == U'_';
}

bool IsWholeWord(QStringView Body, qsizetype Start, qsizetype Length)
{
    return IsWholeWordIn(Body, Start, Length, IsWordChar);
}

}  // namespace

int FindInBody(const QString &Body, const QString &Text, int Start, TSearchTypes Types)
{
    // An empty Text would match at every position. A Start equal to the body's size is allowed and
    // simply finds nothing.
    if (Text.isEmpty() || Start < 0 || Start > Body.size())
        return -1;
    const Qt::CaseSensitivity Case = Types.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Each retry starts one unit after the failed match, so overlapping matches are tried. For
    // example, "ab" in "xab ab" fails at 1 because "x" stands before it, and is then found at 4.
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
    const QStringView All(Body);
    // The last two code units before From once the replacements before it
    // are made: enough for the code point that stands there.
    QString Before = All.first(std::clamp<qsizetype>(Start, 0, Body.size())).right(2).toString();
    // Until the first replacement, Before holds only original characters, which the plain search
    // already sees.
    bool Replaced = false;
    for (int From = Start;;) {
        int Pos = -1;
        // Only a match exactly at From has the replacement directly before it; any later match is
        // found by the ordinary search.
        if (Types.WholeWord && Replaced && From < Body.size()) {
            // An occurrence right after the last replacement has that
            // replacement before it, not what it replaced.
            const int End = From + int(Text.size());
            const bool Found = End <= Body.size() && All.sliced(From, Text.size()).compare(Text, Case) == 0;
            // Around is the replacement's tail, the candidate and up to two following units, so a
            // surrogate pair after the match is tested whole.
            const QString Around = Before
                + All.sliced(From, std::min<qsizetype>(Body.size() - From, Text.size() + 2)).toString();
            Pos = Found && IsWholeWord(Around, Before.size(), Text.size()) ? From
                                                                           : FindInBody(Body, Text, From + 1, Types);
        } else {
            Pos = FindInBody(Body, Text, From, Types);
        }
        if (Pos < 0)
            return Positions;
        Positions.push_back(Pos);
        // Only the last two original units between From and Pos can still end up among the two
        // units before the next From.
        const qsizetype Kept = std::max(From, Pos - 2);
        // For example, with Replacement "x", From 5 and Pos 6: Kept is 5, and the old Before is
        // kept because only one unit lies between. The new Before is the last two units of Before
        // + Body[5] + "x", which are Body[5] and "x".
        Before =
            ((Pos - From < 2 ? Before : QString()) + All.sliced(Kept, Pos - Kept).toString() + Replacement).right(2);
        Replaced = true;
        // The search resumes after the replaced text, so text inside a replacement is never
        // searched again.
        From = Pos + int(Text.size());
    }
}

bool IsOccurrence(const QString &Body, int Start, int Length, const QString &Text, TSearchTypes Types)
{
    // The first match at or after Start must be at Start itself, under the same whole-word and
    // case rules.
    return Length == Text.size() && Start >= 0 && FindInBody(Body, Text, Start, Types) == Start;
}

QString NotFoundMessage(const QString &Text, bool AskForNext)
{
    QString Message = QStringLiteral("Konnte \"") + Text + QStringLiteral("\" nicht finden.");
    if (AskForNext)
        Message += QStringLiteral(" Im Nächsten suchen?");
    return Message;
}
