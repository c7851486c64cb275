#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <vector>

class TBodyTextCache;
class TEntryRowList;
class TStringList;
class TThemeItem;
class TThemeItemList;
class TThemeItems;

// How the criteria of a search combine.
enum TFindLogic : int {
    flAnyCriterion = 0,   // an entry matches when any criterion holds
    flAllCriteria = 1     // an entry matches when every criterion holds
};

// The logic a stored value stands for: flAllCriteria for 1, flAnyCriterion
// for 0 and for every value that names no logic.
TFindLogic FindLogicOf(int Value);

// The attributes an entry can be filtered by, in the order of the attribute
// buttons: info, status, priority, rating, incoming and outgoing date.
inline constexpr int FindFilterCount = 6;

// Attribute Kind (0 .. FindFilterCount - 1) of Item: an index into its
// name table or a day number; -1 when not set or Kind is none of them.
int FindFilterValue(const TThemeItem &Item, int Kind);

// What a search looks for.
struct TFindCriteria {
    // The text to find in an entry's body, as typed; it counts only when it
    // is not blank.
    QString Text;
    // The text's letter case must match.
    bool LowerUpper = false;
    // The text must stand as a whole word.
    bool WholeWords = false;
    int Logic = flAnyCriterion;
    // The wanted value of each attribute (see FindFilterValue); -1 for no
    // filter.
    std::array<int, FindFilterCount> Filters{-1, -1, -1, -1, -1, -1};

    bool HasText() const;
    bool HasFilter(int Kind) const;
    // A search needs a text or at least one filter.
    bool HasCriterion() const;
};

// The Length code units at Position of Text stand as a whole word: neither
// end lies inside a surrogate pair, and neither the code point before them
// nor the one after them is a word character, a letter or a combining mark
// of any script (digits, punctuation and blanks separate words; the text's
// start and end count as separators).
bool IsWholeWordAt(QStringView Text, qsizetype Position, qsizetype Length);

// Term occurs in Text, as a whole word when WholeWords: every occurrence is
// looked at, not just the first. An empty Term occurs nowhere. Without
// regard to case, code points compare by their simple case folding, as
// FoldCase folds them.
bool ContainsTerm(QStringView Text, QStringView Term, bool WholeWords,
                  Qt::CaseSensitivity Case = Qt::CaseSensitive);
// The same in a text of Latin-1 characters, with the same outcome as in
// that text turned into UTF-16.
bool ContainsTerm(QLatin1StringView Text, QStringView Term, bool WholeWords,
                  Qt::CaseSensitivity Case = Qt::CaseSensitive);

// Tests entries against one set of criteria.
class TEntrySearch {
public:
    // Cache supplies the plain text of the bodies; it must outlive the
    // search.
    TEntrySearch(const TFindCriteria &Criteria, TBodyTextCache &Cache);

    // The criteria combined by their logic. Any: a set filter equal to the
    // entry's value, or the text in the body. All: every set filter equal
    // and, when there is a text, the text in the body. The body is read
    // only when the outcome depends on it.
    bool Matches(const TThemeItem &Item) const;

    // The entries of Items whose outcome depends on their body.
    std::vector<const TThemeItem *> BodiesToRead(const TThemeItemList &Items) const;

    // Replaces Results by the matching entries of Items in list order: the
    // entry's name as text, the entry as object. Forgets the cached bodies
    // of entries no longer in Items.
    void Find(const TThemeItemList &Items, TStringList &Results) const;

private:
    enum TOutcome { oMatch, oNoMatch, oBody };
    // What the filters decide; oBody when the body decides.
    TOutcome FilterOutcome(const TThemeItem &Item) const;
    bool TextMatches(const TThemeItem &Item) const;

    TFindCriteria FCriteria;
    QString FTerm;
    TBodyTextCache &FCache;
};

// Orders search results (entries as objects) by theme as CompareThemes
// compares them, then by incoming date; equal results keep their order.
void SortFindResults(TStringList &Results);

// The data side of showing search results in the entry list: Rows gets the
// entries of the results (the rows' objects) with the first selected, and
// the entries' filter becomes SearchResultTheme. The window then shows the
// selected entry and updates itself as for any new selection.
void ShowFindResults(const TStringList &Results, TThemeItems &Items, TEntryRowList &Rows);
