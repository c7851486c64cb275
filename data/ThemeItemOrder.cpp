#include "data/ThemeItemOrder.h"

#include "data/ThemeItems.h"

#include <QHash>

#include <algorithm>
#include <numeric>

void TThemeItemOrder::Update()
{
    const quint64 revision = EntryOrderRevision();
    if (FRevision == revision)
        return;
    Make();
    FRevision = revision;
}

std::vector<TThemeItem *> TThemeItemOrder::EntriesOf(int Theme) const
{
    if (Theme < 0 || Theme >= static_cast<int>(FThemes.size()))
        return {};
    const TTheme &theme = FThemes[Theme];
    return std::vector<TThemeItem *>(FEntries.begin() + theme.First, FEntries.begin() + theme.First + theme.Count);
}

int TThemeItemOrder::ThemeOf(const QString &Key) const
{
    const auto found = std::lower_bound(FThemes.begin(), FThemes.end(), Key,
                                        [](const TTheme &Theme, const QString &K) { return Theme.Key < K; });
    return found != FThemes.end() && found->Key == Key ? static_cast<int>(found - FThemes.begin()) : -1;
}

void TThemeItemOrder::Make()
{
    // Entries share few themes: each spelling is looked up once per entry
    // and folded only when first met. The scratch arrays are kept small, as
    // every page of them is memory touched for the first time.
    const int count = FItems.Count();
    QHash<QString, int> themeOfSpelling;
    QHash<QString, int> themeOfKey;
    std::vector<TTheme> met;
    // The theme of each entry, in the order the themes are first met.
    std::vector<int> themeOf(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QString &theme = FItems[i]->Theme();
        auto spelling = themeOfSpelling.constFind(theme);
        if (spelling == themeOfSpelling.cend()) {
            QString key = ThemeKey(theme);
            auto known = themeOfKey.constFind(key);
            if (known == themeOfKey.cend()) {
                known = themeOfKey.insert(key, static_cast<int>(met.size()));
                met.push_back({std::move(key), theme, 0, 0});
            }
            spelling = themeOfSpelling.insert(theme, *known);
        }
        ++met[*spelling].Count;
        themeOf[i] = *spelling;
    }

    // The themes by key; each one's entries in a block of their own.
    std::vector<int> byKey(met.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&met](int a, int b) { return met[a].Key < met[b].Key; });
    FThemes.clear();
    FThemes.reserve(met.size());
    FFirstMet.assign(met.size(), 0);
    int first = 0;
    for (std::size_t rank = 0; rank < byKey.size(); ++rank) {
        TTheme &theme = met[byKey[rank]];
        FFirstMet[byKey[rank]] = static_cast<int>(rank);
        theme.First = first;
        first += theme.Count;
        FThemes.push_back(std::move(theme));
    }

    // Placed in file order, then each block sorted by incoming date: equal
    // entries keep their file order.
    struct TPlaced {
        int InDate;
        int Index;
    };
    std::vector<TPlaced> placed(static_cast<std::size_t>(count));
    std::vector<int> next(met.size());
    for (std::size_t t = 0; t < met.size(); ++t)
        next[t] = FThemes[FFirstMet[t]].First;
    for (int i = 0; i < count; ++i)
        placed[next[themeOf[i]]++] = {FItems[i]->InDate(), i};
    for (const TTheme &theme : FThemes)
        std::stable_sort(placed.begin() + theme.First, placed.begin() + theme.First + theme.Count,
                         [](const TPlaced &a, const TPlaced &b) { return a.InDate < b.InDate; });
    FEntries.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        FEntries[i] = FItems[placed[i].Index];
}
