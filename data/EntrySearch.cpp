/*
 * Decides which entries of a list match a set of search criteria, then turns the matches into rows
 * of the entry list. TEntrySearch first works out what the attribute filters decide in
 * FilterOutcome. Only when the outcome still depends on the body does TextMatches get the plain
 * text from the shared TBodyTextCache and run one of the two ContainsTerm overloads on it. Find
 * runs a whole pass between the cache's BeginPass and EndPass. SortFindResults and ShowFindResults
 * then reorder the result list and hand its entries to the row list.
 */
#include "data/EntrySearch.h"

#include "data/BodyTextCache.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"
#include "platform/core/StringList.h"
#include "platform/core/WholeWord.h"

#include <QChar>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool IsWordCodePoint(char32_t C)
{
    // Letters and combining marks of any script count as word characters, and digits do not. So in
    // "a1b" the term "a" stands as a whole word.
    return QChar::isLetter(C) || QChar::isMark(C);
}

bool IsWordCharacterAt(QLatin1StringView Text, qsizetype Index)
{
    // An index outside the text reads as a separator, so positions -1 and Text.size() bound a
    // word. The uchar cast keeps bytes above 127 positive: 0xE9 stays 233 as a code point instead
    // of going negative.
    return Index >= 0 && Index < Text.size() && IsWordCodePoint(char32_t(uchar(Text[Index].toLatin1())));
}

// Each Latin-1 character as a search without regard to case compares it:
// its simple case folding (the micro sign folds to a Greek mu).
const std::array<char16_t, 256> FoldedLatin1 = [] {
    // Filled once at static initialization, so the Latin-1 search does one table lookup per
    // character instead of a folding call.
    std::array<char16_t, 256> Folded{};
    for (char32_t C = 0; C < Folded.size(); ++C)
        Folded[C] = char16_t(QChar::toCaseFolded(C));
    return Folded;
}();

}  // namespace

TFindLogic FindLogicOf(int Value)
{
    return Value == flAllCriteria ? flAllCriteria : flAnyCriterion;
}

int FindFilterValue(const TThemeItem &Item, int Kind)
{
    // Kind follows the order of the filter buttons. Any other Kind yields -1, which never equals a
    // set filter, because HasFilter treats -1 as unset.
    switch (Kind) {
    case 0:
        return Item.Info();
    case 1:
        return Item.State();
    case 2:
        return Item.Priority();
    case 3:
        return Item.Rating();
    case 4:
        return Item.InDate();
    case 5:
        return Item.OutDate();
    default:
        return -1;
    }
}

bool TFindCriteria::HasText() const
{
    // Text made only of blanks counts as no text, so it never sends the search to the bodies.
    return !Text.trimmed().isEmpty();
}

bool TFindCriteria::HasFilter(int Kind) const
{
    // The index is checked before Filters is read, so an out-of-range Kind is simply no filter.
    return Kind >= 0 && Kind < FindFilterCount && Filters[static_cast<size_t>(Kind)] != -1;
}

bool TFindCriteria::HasCriterion() const
{
    if (HasText())
        return true;
    for (int Kind = 0; Kind < FindFilterCount; ++Kind)
        if (HasFilter(Kind))
            return true;
    return false;
}

bool IsWholeWordAt(QStringView Text, qsizetype Position, qsizetype Length)
{
    // Uses the same word characters, letters and marks, that IsWordCharacterAt uses for Latin-1
    // text, so both overloads agree on word bounds.
    return IsWholeWordIn(Text, Position, Length, IsWordCodePoint);
}

bool ContainsTerm(QStringView Text, QStringView Term, bool WholeWords, Qt::CaseSensitivity Case)
{
    // indexOf would find an empty term at position 0, so an empty term is rejected first.
    if (Term.isEmpty())
        return false;
    // The search resumes at At + 1, so overlapping occurrences are tried too. For term "aa" in
    // "aaa aa" with WholeWords, position 0 fails (an 'a' follows), position 1 fails (an 'a'
    // precedes), and position 4 succeeds.
    for (qsizetype At = Text.indexOf(Term, 0, Case); At >= 0; At = Text.indexOf(Term, At + 1, Case)) {
        if (!WholeWords || IsWholeWordAt(Text, At, Term.size()))
            return true;
    }
    return false;
}

bool ContainsTerm(QLatin1StringView Text, QStringView Term, bool WholeWords, Qt::CaseSensitivity Case)
{
    const qsizetype Length = Term.size();
    // A term longer than the text cannot fit. This check also keeps Text.size() - Length from
    // going negative in the loop bound below.
    if (Length == 0 || Length > Text.size())
        return false;
    const bool Fold = Case == Qt::CaseInsensitive;
    // The term as the text's characters are compared with it. A surrogate
    // stays itself, and no Latin-1 character equals it.
    QVarLengthArray<char16_t, 64> Wanted(Length);
    for (qsizetype I = 0; I < Length; ++I)
        Wanted[I] = Fold ? char16_t(QChar::toCaseFolded(char32_t(Term[I].unicode()))) : Term[I].unicode();
    // The bytes are read unsigned so they can index the 256-entry table directly.
    const auto *Chars = reinterpret_cast<const uchar *>(Text.data());
    // Unit(I) is the I-th Latin-1 character as UTF-16, folded when case is ignored. For example
    // 'É' (201) and 'é' (233) both give the folded unit 233, so either one matches either case in
    // the term.
    const auto Unit = [Chars, Fold](qsizetype I) { return Fold ? FoldedLatin1[Chars[I]] : char16_t(Chars[I]); };
    // Tries every start from 0 to Text.size() - Length: a 10-character text and a 3-unit term give
    // starts 0 to 7.
    for (qsizetype At = 0; At <= Text.size() - Length; ++At) {
        // A cheap first-unit test runs before the rest of the term is compared.
        if (Unit(At) != Wanted[0])
            continue;
        qsizetype I = 1;
        while (I < Length && Unit(At + I) == Wanted[I])
            ++I;
        // Under WholeWords a full match counts only when neither the character at At - 1 nor the
        // one at At + Length is a word character.
        if (I == Length
            && (!WholeWords || (!IsWordCharacterAt(Text, At - 1) && !IsWordCharacterAt(Text, At + Length))))
            return true;
    }
    return false;
}

TEntrySearch::TEntrySearch(const TFindCriteria &Criteria, TBodyTextCache &Cache)
    : FCriteria(Criteria), FTerm(Criteria.LowerUpper ? Criteria.Text : FoldCase(Criteria.Text)), FCache(Cache)
{
    // Normalizing the logic here lets FilterOutcome test only for flAnyCriterion.
    FCriteria.Logic = FindLogicOf(Criteria.Logic);
}

bool TEntrySearch::TextMatches(const TThemeItem &Item) const
{
    const TPlainText &Text = FCache.PlainText(Item);
    const Qt::CaseSensitivity Case = FCriteria.LowerUpper ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A Latin-1 body goes to its own overload, so it is searched without first being converted to
    // UTF-16.
    return Text.IsLatin1() ? ContainsTerm(Text.Latin1(), FTerm, FCriteria.WholeWords, Case)
                           : ContainsTerm(Text.Utf16(), FTerm, FCriteria.WholeWords, Case);
}

TEntrySearch::TOutcome TEntrySearch::FilterOutcome(const TThemeItem &Item) const
{
    // Walks the set filters in order and stops at the first one that decides. Under Any, one equal
    // filter is a match; under All, one unequal filter is a miss. Example: Any with priority 2 and
    // rating 4 set, on an entry of priority 2, returns oMatch at the priority filter without
    // reading the body.
    const bool Any = FCriteria.Logic == flAnyCriterion;
    for (int Kind = 0; Kind < FindFilterCount; ++Kind) {
        if (!FCriteria.HasFilter(Kind))
            continue;
        const bool Equal = FindFilterValue(Item, Kind) == FCriteria.Filters[static_cast<size_t>(Kind)];
        if (Any && Equal)
            return oMatch;
        if (!Any && !Equal)
            return oNoMatch;
    }
    // No filter decided. With no text, Any means no set filter held (or none was set), so the
    // entry misses, while All means every set filter held, so it matches. With a text, the body
    // decides.
    if (!FCriteria.HasText())
        return Any ? oNoMatch : oMatch;
    return oBody;
}

bool TEntrySearch::Matches(const TThemeItem &Item) const
{
    const TOutcome Outcome = FilterOutcome(Item);
    // The body is read, through the cache, only for an oBody outcome.
    return Outcome == oBody ? TextMatches(Item) : Outcome == oMatch;
}

std::vector<const TThemeItem *> TEntrySearch::BodiesToRead(const TThemeItemList &Items) const
{
    std::vector<const TThemeItem *> Result;
    // Uses the same FilterOutcome as Matches, so it lists exactly the entries for which Matches
    // would read a body.
    for (int Index = 0; Index < Items.Count(); ++Index)
        if (FilterOutcome(*Items[Index]) == oBody)
            Result.push_back(Items[Index]);
    return Result;
}

void TEntrySearch::Find(const TThemeItemList &Items, TStringList &Results) const
{
    Results.BeginUpdate();
    Results.Clear();
    // Every Matches call of this loop falls inside one cache pass. This is what lets Find drop
    // cached bodies of entries no longer listed.
    FCache.BeginPass();
    for (int Index = 0; Index < Items.Count(); ++Index) {
        TThemeItem *Item = Items[Index];
        // Results keep list order, with the entry as the row object. SortFindResults and
        // ShowFindResults later read that object back with dynamic_cast.
        if (Matches(*Item))
            Results.Add(Item->Name(), Item);
    }
    FCache.EndPass();
    Results.EndUpdate();
}

void SortFindResults(TStringList &Results)
{
    struct TResult {
        QString Name;
        TThemeItem *Item;
    };
    std::vector<TResult> Sorted;
    Sorted.reserve(static_cast<size_t>(Results.Count()));
    for (int Index = 0; Index < Results.Count(); ++Index)
        Sorted.push_back({Results.Strings(Index), dynamic_cast<TThemeItem *>(Results.Objects(Index))});
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const TResult &A, const TResult &B) {
        // Results without an entry sort after all those with one, and two without one compare
        // equal. Otherwise the order is CompareThemes, then ascending incoming date: "work" (date
        // 5) and "Home" (date 3) give "Home" first, since 'H' sorts before 'W' once a to z are
        // uppercased.
        if (!A.Item || !B.Item)
            return A.Item && !B.Item;
        const int Themes = CompareThemes(A.Item->Theme(), B.Item->Theme());
        return Themes != 0 ? Themes < 0 : A.Item->InDate() < B.Item->InDate();
    });
    Results.BeginUpdate();
    // The list is refilled in sorted order inside one update.
    Results.Clear();
    for (const TResult &Result : Sorted)
        Results.Add(Result.Name, Result.Item);
    Results.EndUpdate();
}

void ShowFindResults(const TStringList &Results, TThemeItems &Items, TEntryRowList &Rows)
{
    TEntryRows Entries;
    Entries.reserve(static_cast<size_t>(Results.Count()));
    // Only results whose object is an entry become rows; the others are dropped.
    for (int Index = 0; Index < Results.Count(); ++Index)
        if (auto *Item = dynamic_cast<TThemeItem *>(Results.Objects(Index)))
            Entries.push_back(Item);
    Rows.SetEntries(std::move(Entries));
    // Selects the first row, or none (-1) when no result held an entry.
    Rows.SetItemIndex(Rows.Count() > 0 ? 0 : -1);
    // Under SearchResultTheme, GetThemeTodos collects no entries, and a save stores neither the
    // selected row nor this filter.
    Items.SetTheme(SearchResultTheme);
}
