#pragma once

#include "data/ThemeItemList.h"

#include <QString>

#include <optional>
#include <vector>

// The entries of a list in the order in which the entry list shows them: by
// theme (the rank of the theme's key, ThemeKey, compared code unit by code
// unit), then by incoming date, then in file order. The order is kept
// between uses and made anew only when EntryOrderRevision() has moved on
// since it was made: after an entry was added, removed or moved, or changed
// its theme or incoming date.
class TThemeItemOrder {
public:
    // One theme: its key, its spelling met first in file order, and where its
    // entries stand in Entries().
    struct TTheme {
        QString Key;
        QString Spelling;
        int First = 0;
        int Count = 0;
    };

    explicit TThemeItemOrder(const TThemeItemList &Items) : FItems(Items) {}

    // Makes the order anew when the entries have changed since it was made.
    void Update();

    // All entries in order.
    const std::vector<TThemeItem *> &Entries() const { return FEntries; }
    // The entries of theme Theme (an index into Themes()) in order.
    std::vector<TThemeItem *> EntriesOf(int Theme) const;
    // The distinct themes, ordered by key.
    const std::vector<TTheme> &Themes() const { return FThemes; }
    // The indexes into Themes() in the order in which each theme is first
    // met in file order.
    const std::vector<int> &FirstMet() const { return FFirstMet; }
    // The index into Themes() of the theme with the key Key; -1 for none.
    int ThemeOf(const QString &Key) const;

private:
    void Make();

    const TThemeItemList &FItems;
    std::optional<quint64> FRevision;
    std::vector<TThemeItem *> FEntries;
    std::vector<TTheme> FThemes;
    std::vector<int> FFirstMet;
};
