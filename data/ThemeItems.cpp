#include "data/ThemeItems.h"

#include "data/DataFile.h"
#include "data/PendingBody.h"
#include "data/RowList.h"
#include "data/SaveTransaction.h"
#include "data/WorkingCopy.h"
#include "platform/core/TextFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>
#include <memory>

QString ThemeKey(const QString &Theme)
{
    return Theme.toCaseFolded();
}

int CompareThemes(const QString &S1, const QString &S2)
{
    const QString k1 = ThemeKey(S1);
    const QString k2 = ThemeKey(S2);
    const qsizetype n = std::min(k1.size(), k2.size());
    for (qsizetype i = 0; i < n; ++i)
        if (k1[i] != k2[i])
            return k1[i].unicode() - k2[i].unicode();
    return static_cast<int>(k1.size() - k2.size());
}

TThemeItems::TThemeItems() = default;

TThemeItems::~TThemeItems()
{
    Items.Clear();
    if (FOwnsWorkingCopy)
        QFile::remove(WorkingCopyName());
}

QString TThemeItems::WorkingCopyName()
{
    return ::WorkingCopyName();
}

QString TThemeItems::BackupFileName(const QString &Fn)
{
    return TSaveTransaction::BackupFileName(Fn);
}

void TThemeItems::Change()
{
    if (OnChange)
        OnChange(this);
}

void TThemeItems::SetTheme(const QString &Value)
{
    if (FTheme == Value)
        return;
    FTheme = Value;
    Change();
}

int TThemeItems::FindTheme(const QString &ATheme) const
{
    const QString key = ThemeKey(ATheme);
    for (int i = 0; i < Items.Count(); ++i)
        if (ThemeKey(Items[i]->Theme()) == key)
            return i;
    return -1;
}

void TThemeItems::GetThemeTodos(TRowList &Rows) const
{
    // Entries share few themes: each spelling is folded once, and the
    // entries are sorted by one number made of the rank of their theme's
    // key and their incoming date, instead of by comparing texts. Each
    // entry is read once, in file order.
    struct TTodoRow {
        quint64 Order;
        int Index;
        TThemeItem *Item;
    };
    std::vector<TTodoRow> todos;
    if (FTheme != SearchResultTheme) {
        const QString filterKey = ThemeKey(FTheme);
        QHash<QString, int> groupOfSpelling;
        QHash<QString, int> groupOfKey;
        std::vector<QString> keys;
        todos.reserve(static_cast<std::size_t>(Items.Count()));
        for (int i = 0; i < Items.Count(); ++i) {
            TThemeItem *item = Items[i];
            const QString &theme = item->Theme();
            auto spelling = groupOfSpelling.constFind(theme);
            if (spelling == groupOfSpelling.cend()) {
                QString key = ThemeKey(theme);
                int group = -1;
                if (FTheme.isEmpty() || key == filterKey) {
                    group = groupOfKey.value(key, static_cast<int>(keys.size()));
                    if (group == static_cast<int>(keys.size())) {
                        groupOfKey.insert(key, group);
                        keys.push_back(std::move(key));
                    }
                }
                spelling = groupOfSpelling.insert(theme, group);
            }
            if (*spelling >= 0)
                todos.push_back({(quint64(*spelling) << 32) | quint32(item->InDate() ^ INT_MIN), i, item});
        }
        std::vector<int> order(keys.size());
        for (std::size_t g = 0; g < order.size(); ++g)
            order[g] = static_cast<int>(g);
        std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
        std::vector<quint64> rank(keys.size());
        for (std::size_t r = 0; r < order.size(); ++r)
            rank[static_cast<std::size_t>(order[r])] = quint64(r) << 32;
        for (TTodoRow &row : todos)
            row.Order = rank[row.Order >> 32] | (row.Order & 0xFFFFFFFFu);
        // Ordered by theme, then by incoming date; equal entries keep their
        // file order.
        std::sort(todos.begin(), todos.end(), [](const TTodoRow &a, const TTodoRow &b) {
            return a.Order < b.Order || (a.Order == b.Order && a.Index < b.Index);
        });
    }
    TStringList rows;
    for (const TTodoRow &row : todos)
        rows.Add(row.Item->Name(), row.Item);
    Rows.SetRows(rows);
}

void TThemeItems::GetThemeNames(TRowList &Rows, bool First)
{
    // Each spelling is counted, then folded once.
    Hash.Clear();
    QHash<QString, int> perSpelling;
    std::vector<QString> spellings;
    for (int i = 0; i < Items.Count(); ++i) {
        const QString &theme = Items[i]->Theme();
        auto count = perSpelling.find(theme);
        if (count == perSpelling.end()) {
            perSpelling.insert(theme, 1);
            spellings.push_back(theme);
        } else {
            ++*count;
        }
    }
    QSet<QString> seen;
    std::vector<QString> names;
    for (const QString &theme : spellings) {
        const QString key = ThemeKey(theme);
        const qsizetype distinct = seen.size();
        seen.insert(key);
        if (seen.size() > distinct)
            names.push_back(theme);
        Hash.Add(key, perSpelling.value(theme));
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return CompareThemes(a, b) < 0; });
    TStringList rows;
    if (First)
        rows.Add(QStringLiteral("Alle"));
    for (const QString &name : names)
        rows.Add(name);
    Rows.SetRows(rows);
}

int TThemeItems::ThemeCount(const QString &ATheme) const
{
    const THashItem *node = Hash.FindEx(ThemeKey(ATheme));
    return node ? node->Int : 0;
}

int TThemeItems::ThemeRow(const TRowList &Themes) const
{
    if (FTheme.isEmpty())
        return Themes.Count() > 0 ? 0 : -1;
    if (FTheme == SearchResultTheme)
        return -1;
    const QString key = ThemeKey(FTheme);
    for (int i = 1; i < Themes.Count(); ++i)
        if (ThemeKey(Themes.Rows().Strings(i)) == key)
            return i;
    return -1;
}

TThemeItem *TThemeItems::AddItem(const QString &Name, const QString &ATheme, TColor Color)
{
    auto item = std::make_unique<TThemeItem>();
    item->OnChange = OnChange;
    item->SetName(Name);
    item->SetTheme(ATheme);
    item->SetColor(Color);
    TThemeItem *added = item.get();
    Items.Add(std::move(item));
    return added;
}

TThemeItem *TThemeItems::CopyItem(const TThemeItem &Source, const QString &Name, const QString &ATheme,
                                  TColor Color)
{
    auto copy = std::make_unique<TThemeItem>();
    copy->OnChange = OnChange;
    copy->SetName(Name);
    copy->SetTheme(ATheme);
    copy->SetColor(Color);
    copy->SetInfo(Source.Info());
    copy->SetState(Source.State());
    copy->SetPriority(Source.Priority());
    copy->SetRating(Source.Rating());
    copy->SetInDate(Source.InDate());
    copy->SetOutDate(Source.OutDate());
    copy->SetRichText(Source.RichText());
    copy->List.Assign(Source.List);
    TThemeItem *added = copy.get();
    Items.Add(std::move(copy));
    return added;
}

void TThemeItems::ShowItem(const TThemeItem *Item, TRowList &Themes, TRowList &Todos)
{
    SetTheme(Item->Theme());
    GetThemeNames(Themes, true);
    Themes.SetItemIndex(ThemeRow(Themes));
    GetThemeTodos(Todos);
    Todos.SetItemIndex(Todos.Rows().IndexOfObject(Item));
}

int TThemeItems::RemoveItem(TRowList &Themes, TRowList &Todos)
{
    const int row = Todos.ItemIndex();
    auto *item = row >= 0 ? dynamic_cast<TThemeItem *>(Todos.Rows().Objects(row)) : nullptr;
    if (!item)
        return -1;
    Todos.DeleteRow(row);
    Items.Remove(item);
    if (Todos.Count() > 0) {
        GetThemeNames(Themes, true);
        Themes.SetItemIndex(ThemeRow(Themes));
        Todos.SetItemIndex(std::min(row, Todos.Count() - 1));
    } else {
        SetTheme(QString());
        GetThemeNames(Themes, true);
        Themes.SetItemIndex(0);
        GetThemeTodos(Todos);
        Todos.SetItemIndex(0);
    }
    return Todos.ItemIndex();
}

void TThemeItems::New(const QString &, TRowList *Lb1, TRowList *Lb2)
{
    WriteTextFile(WorkingCopyName(), QString());
    FOwnsWorkingCopy = true;
    SetTheme(QString());
    Items.Clear();
    if (Lb1) {
        GetThemeNames(*Lb1, true);
        Lb1->SetItemIndex(0);
    }
    if (Lb2)
        GetThemeTodos(*Lb2);
}

bool TThemeItems::LoadFromFile(const QString &Fn, TRowList *Lb1, TRowList *Lb2)
{
    if (!QFileInfo::exists(Fn)) {
        Items.Clear();
        return false;
    }
    TWorkingCopyCandidate copy(Fn);
    TDataFileContents file = ReadDataFile(copy.File(), Fn);
    copy.Install();
    FOwnsWorkingCopy = true;

    std::swap(Items, file.Items);
    file.Items.Clear();
    for (int i = 0; i < Items.Count(); ++i)
        Items[i]->OnChange = OnChange;
    SetTheme(file.Filter);
    if (Lb1) {
        GetThemeNames(*Lb1, true);
        Lb1->SetItemIndex(ThemeRow(*Lb1));
    }
    if (Lb2) {
        GetThemeTodos(*Lb2);
        Lb2->SetItemIndex(file.SelectedRow);
    }
    Change();
    return true;
}

void TThemeItems::SaveToFile(const QString &Fn, TRowList *, TRowList *Lb2)
{
    StorePendingBody();
    const bool searchResults = FTheme == SearchResultTheme;
    TSaveTransaction save(Fn);
    WriteDataFile(save.Stream(), Fn, (Lb2 && !searchResults) ? Lb2->ItemIndex() : -1,
                  searchResults ? QString() : FTheme, Items);
    save.Commit();
}
