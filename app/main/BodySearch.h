#pragma once

#include <QString>

#include <vector>

// How a body is searched: as a whole word only, in the same letter case
// only.
struct TSearchTypes {
    bool WholeWord = false;
    bool MatchCase = false;
};

// The position of the first occurrence of Text in Body at or after Start,
// or -1. A whole word has neither a letter, a digit nor "_" directly
// before or after it, a character beyond the 16-bit range counted whole,
// and does not begin or end inside such a character. Letter case is compared as the locale-independent
// Unicode case folding does (so "Ä" matches "ä"). An empty Text, a Start
// below 0 or past the end finds nothing.
int FindInBody(const QString &Body, const QString &Text, int Start, TSearchTypes Types);

// The positions in Body of the occurrences of Text that replacing one after
// another from Start by Replacement replaces: each search begins after the
// replacement before, and a whole word is told by the characters that then
// stand around it (the replacement's before it, where it ends right there).
std::vector<int> ReplacedOccurrences(const QString &Body, const QString &Text, const QString &Replacement,
                                     int Start, TSearchTypes Types);

// Whether the Length characters of Body from Start are an occurrence of
// Text as FindInBody would find it there.
bool IsOccurrence(const QString &Body, int Start, int Length, const QString &Text, TSearchTypes Types);

// Konnte "Text" nicht finden. – with " Im Nächsten suchen?" when
// AskForNext.
QString NotFoundMessage(const QString &Text, bool AskForNext);
