#include "data/ThemeItems.h"

#include "data/DataFile.h"
#include "data/PendingBody.h"
#include "data/RowList.h"
#include "data/SaveTransaction.h"
#include "data/WorkingCopy.h"
#include "platform/core/TextFile.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// The theme with a to z made A to Z: two keys compare as CompareThemes
// compares their themes, and the keys are made once per sort.
QString ThemeKey(const QString &Theme)
{
    QString key = Theme;
    for (QChar &c : key)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return key;
}

struct TTodoRow {
    QString Key;
    int InDate;
    TThemeItem *Item;
};

// Ordered by theme, then by incoming date; equal entries keep their order.
bool TodoBefore(const TTodoRow &A, const TTodoRow &B)
{
    const int c = QString::compare(A.Key, B.Key);
    return c < 0 || (c == 0 && A.InDate < B.InDate);
}


}  // namespace

int CompareThemes(const QString &S1, const QString &S2)
{
    const auto upper = [](char16_t c) { return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : int(c); };
    const qsizetype n = std::min(S1.size(), S2.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int c1 = upper(S1[i].unicode());
        const int c2 = upper(S2[i].unicode());
        if (c1 != c2)
            return c1 - c2;
    }
    return static_cast<int>(S1.size() - S2.size());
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
    for (int i = 0; i < Items.Count(); ++i)
        if (CompareThemes(Items[i]->Theme(), ATheme) == 0)
            return i;
    return -1;
}

void TThemeItems::GetThemeTodos(TRowList &Rows) const
{
    std::vector<TTodoRow> todos;
    if (FTheme != SearchResultTheme)
        for (int i = 0; i < Items.Count(); ++i) {
            TThemeItem *item = Items[i];
            if (FTheme.isEmpty() || CompareThemes(item->Theme(), FTheme) == 0)
                todos.push_back({ThemeKey(item->Theme()), item->InDate(), item});
        }
    std::stable_sort(todos.begin(), todos.end(), TodoBefore);
    TStringList rows;
    for (const TTodoRow &row : todos)
        rows.Add(row.Item->Name(), row.Item);
    Rows.SetRows(rows);
}

void TThemeItems::GetThemeNames(TRowList &Rows, bool First)
{
    Hash.Clear();
    QSet<QString> seen;
    std::vector<QString> names;
    for (int i = 0; i < Items.Count(); ++i) {
        const QString &theme = Items[i]->Theme();
        const qsizetype distinct = seen.size();
        seen.insert(theme.toCaseFolded());
        if (seen.size() > distinct)
            names.push_back(theme);
        Hash.Add(theme, 1);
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
        int row = 0;
        if (!FTheme.isEmpty()) {
            const TStringList &rows = Lb1->Rows();
            row = -1;
            for (int i = 0; i < rows.Count() && row < 0; ++i)
                if (rows.Strings(i).compare(FTheme, Qt::CaseInsensitive) == 0)
                    row = i;
        }
        Lb1->SetItemIndex(row);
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
