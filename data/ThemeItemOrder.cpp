#include "data/ThemeItemOrder.h"

#include "data/ThemeItems.h"

#include <QHash>

#include <algorithm>
#include <array>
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
    // Entries share few themes, and the entries of one theme mostly share one
    // string: a string is looked up by where its characters stand and its
    // length (all of them stay in place meanwhile), a spelling when that
    // string is first met, and it is folded only when the spelling is first
    // met. Each entry is looked up twice, once to count and once to place
    // it, so that no list as long as the entries is needed but the order
    // itself.
    const int count = FItems.Count();
    // The strings met last, by where their characters stand.
    struct TRecent {
        const QChar *Data = nullptr;
        qsizetype Size = 0;
        int Theme = -1;
    };
    std::array<TRecent, 256> recent{};
    QHash<QString, int> themeOfSpelling;
    QHash<QString, int> themeOfKey;
    std::vector<TTheme> met;
    const auto themeOf = [&](const QString &Theme) {
        TRecent &string = recent[(quintptr(Theme.constData()) / sizeof(QChar)) % recent.size()];
        if (string.Data == Theme.constData() && string.Size == Theme.size())
            return string.Theme;
        auto spelling = themeOfSpelling.constFind(Theme);
        if (spelling == themeOfSpelling.cend()) {
            QString key = ThemeKey(Theme);
            auto known = themeOfKey.constFind(key);
            if (known == themeOfKey.cend()) {
                known = themeOfKey.insert(key, static_cast<int>(met.size()));
                met.push_back({std::move(key), Theme, 0, 0});
            }
            spelling = themeOfSpelling.insert(Theme, *known);
        }
        string = {Theme.constData(), Theme.size(), *spelling};
        return *spelling;
    };
    for (int i = 0; i < count; ++i)
        ++met[themeOf(FItems[i]->Theme())].Count;

    // The themes by key; each one's entries in a block of their own.
    std::vector<int> byKey(met.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&met](int a, int b) { return met[a].Key < met[b].Key; });
    FThemes.clear();
    FThemes.reserve(met.size());
    FFirstMet.assign(met.size(), 0);
    std::vector<int> next(met.size());
    int first = 0;
    for (std::size_t rank = 0; rank < byKey.size(); ++rank) {
        TTheme &theme = met[byKey[rank]];
        FFirstMet[byKey[rank]] = static_cast<int>(rank);
        next[byKey[rank]] = first;
        theme.First = first;
        first += theme.Count;
        FThemes.push_back(std::move(theme));
    }

    // Placed in file order, then each block sorted by incoming date: equal
    // entries keep their file order.
    FEntries.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TThemeItem *item = FItems[i];
        FEntries[next[themeOf(item->Theme())]++] = item;
    }
    struct TPlaced {
        int InDate;
        TThemeItem *Item;
    };
    std::vector<TPlaced> block;
    for (const TTheme &theme : FThemes) {
        const auto begin = FEntries.begin() + theme.First;
        const auto end = begin + theme.Count;
        block.clear();
        for (auto entry = begin; entry != end; ++entry)
            block.push_back({(*entry)->InDate(), *entry});
        const auto byInDate = [](const TPlaced &a, const TPlaced &b) { return a.InDate < b.InDate; };
        if (std::is_sorted(block.begin(), block.end(), byInDate))
            continue;
        std::stable_sort(block.begin(), block.end(), byInDate);
        std::transform(block.begin(), block.end(), begin, [](const TPlaced &Placed) { return Placed.Item; });
    }
}
