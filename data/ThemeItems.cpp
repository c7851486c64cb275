/*
 * Holds the open data file's entries and fills the theme list and the entry list from them.
 * Loading reads the data file while a background copy of it is made, swaps the read entries in,
 * gives each one the list's change handler and restores the stored filter and selected row. Saving
 * stores a pending body, writes and commits through a save transaction, and then records which
 * files the next save to the same name should expect. Theme comparisons, counts and the filter all
 * go through ThemeKey, so letter case never splits a theme. GetThemeTodos and GetThemeNames
 * refresh the cached FOrder before they read it.
 */
#include "data/ThemeItems.h"

#include "data/DataFile.h"
#include "data/PendingBody.h"
#include "data/RowList.h"
#include "data/SaveTransaction.h"
#include "data/WorkingCopy.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LinkTarget.h"
#include "platform/core/RegularFile.h"
#include "platform/core/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

QString ThemeKey(const QString &Theme)
{
    return Theme.toCaseFolded();
}

int CompareThemes(const QString &S1, const QString &S2)
{
    const QString k1 = ThemeKey(S1);
    const QString k2 = ThemeKey(S2);
    // Only the shorter length is compared unit by unit; when one key is a prefix of the other, the
    // lengths decide. For example, "abc" against "abd" gives 'c' - 'd' = -1, and "ab" against
    // "abc" gives 2 - 3 = -1.
    const qsizetype n = std::min(k1.size(), k2.size());
    for (qsizetype i = 0; i < n; ++i)
        if (k1[i] != k2[i])
            return k1[i].unicode() - k2[i].unicode();
    return static_cast<int>(k1.size() - k2.size());
}

namespace {

// Reads the data file Fn while Copy is made of it. The bodies are later read
// from the copy, so the entries must come from the same bytes: when the file
// changed meanwhile, the copy is read instead. A failed copy is reported
// before anything read, as the copy must be whole for the load to count.
TDataFileContents ReadWhileCopying(TWorkingCopyCandidate &Copy, const QString &Fn)
{
    QFile source(Fn);
    std::optional<TDataFileContents> read;
    std::exception_ptr failure;
    // The file is read only when it opens as a regular file; otherwise read stays empty, and the
    // outcome rests on CopiedFrom.
    if (OpenRegularFile(source).isEmpty()) {
        try {
            // A read error is held here rather than thrown, so that Finish still runs and a copy
            // failure is raised in its place.
            read.emplace(ReadDataFile(source, Fn));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Finish also flushes the copy and rewinds it to its start, which reading Copy.File() relies
    // on.
    Copy.Finish();
    // CopiedFrom demands an unchanged identity and change time both on the handle read here and on
    // the candidate's own handle, and as many bytes copied as the recorded size.
    if (!Copy.CopiedFrom(source))
        return ReadDataFile(Copy.File(), Fn);
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*read);
}

}  // namespace

TThemeItems::TThemeItems() = default;

TThemeItems::~TThemeItems()
{
    Items.Clear();
    // Only New and LoadFromFile set FOwnsWorkingCopy, so a list that did neither leaves the
    // working copy alone.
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

TNotifyEvent TThemeItems::EntryHandler()
{
    // The sender that is passed on is the entry, not the list. The lambda captures this, so every
    // entry holding it depends on the list still existing.
    return [this](TObject *Sender) {
        if (OnChange)
            OnChange(Sender);
    };
}

void TThemeItems::SetTheme(const QString &Value)
{
    // Setting the filter that is already in place raises no OnChange.
    if (FTheme == Value)
        return;
    FTheme = Value;
    Change();
}

int TThemeItems::FindTheme(const QString &ATheme) const
{
    const QString key = ThemeKey(ATheme);
    // Runs in file order and stops at the first match, so "Übung" finds an entry themed "übung".
    for (int i = 0; i < Items.Count(); ++i)
        if (ThemeKey(Items[i]->Theme()) == key)
            return i;
    return -1;
}

void TThemeItems::GetThemeTodos(TEntryRowList &Rows) const
{
    // In search-result mode the rows are emptied and the order is not refreshed.
    if (FTheme == SearchResultTheme) {
        Rows.SetEntries({});
        return;
    }
    FOrder.Update();
    if (FTheme.isEmpty())
        Rows.SetEntries(FOrder.Entries());
    else
        Rows.SetEntries(FOrder.EntriesOf(FOrder.ThemeOf(ThemeKey(FTheme))));
}

void TThemeItems::GetThemeNames(TRowList &Rows, bool First)
{
    FOrder.Update();
    const std::vector<TThemeItemOrder::TTheme> &themes = FOrder.Themes();
    // Hash is cleared each time, so ThemeCount reflects only this call.
    Hash.Clear();
    // Counted in the order in which the themes are first met in the file.
    for (const int rank : FOrder.FirstMet())
        Hash.Add(themes[rank].Key, themes[rank].Count);
    TStringList rows;
    if (First)
        rows.Add(QStringLiteral("Alle"));
    // Themes() is ordered by key, so the rows are sorted by key but show each theme's first
    // spelling.
    for (const TThemeItemOrder::TTheme &theme : themes)
        rows.Add(theme.Spelling);
    Rows.SetRows(rows);
}

int TThemeItems::ThemeCount(const QString &ATheme) const
{
    const THashItem *node = Hash.FindEx(ThemeKey(ATheme));
    // A theme that is not in Hash counts 0.
    return node ? node->Int : 0;
}

int TThemeItems::ThemeRow(const TRowList &Themes) const
{
    if (FTheme.isEmpty())
        return Themes.Count() > 0 ? 0 : -1;
    if (FTheme == SearchResultTheme)
        return -1;
    const QString key = ThemeKey(FTheme);
    // For example, with the rows "Alle", "arbeit" and "Übung" and the filter "übung", the keys
    // match at row 2.
    for (int i = 1; i < Themes.Count(); ++i)
        if (ThemeKey(Themes.Rows().Strings(i)) == key)
            return i;
    return -1;
}

TThemeItem *TThemeItems::AddItem(const QString &Name, const QString &ATheme, TColor Color)
{
    auto item = std::make_unique<TThemeItem>();
    item->OnChange = EntryHandler();
    item->SetName(Name);
    item->SetTheme(ATheme);
    item->SetColor(Color);
    // The pointer is taken before the unique_ptr is moved into Items, which owns the entry from
    // then on.
    TThemeItem *added = item.get();
    Items.Add(std::move(item));
    return added;
}

TThemeItem *TThemeItems::CopyItem(const TThemeItem &Source, const QString &Name, const QString &ATheme,
                                  TColor Color)
{
    auto copy = std::make_unique<TThemeItem>();
    copy->OnChange = EntryHandler();
    copy->SetName(Name);
    copy->SetTheme(ATheme);
    copy->SetColor(Color);
    // The copy is not yet in Items, so if any setter here throws, the unique_ptr destroys it and
    // Items is left unchanged.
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

void TThemeItems::ShowItem(const TThemeItem *Item, TRowList &Themes, TEntryRowList &Todos)
{
    // The filter must change first, because the theme row, the counts and the entry rows all
    // follow from it.
    SetTheme(Item->Theme());
    GetThemeNames(Themes, true);
    Themes.SetItemIndex(ThemeRow(Themes));
    GetThemeTodos(Todos);
    Todos.SetItemIndex(Todos.IndexOf(Item));
}

int TThemeItems::RemoveItem(TRowList &Themes, TEntryRowList &Todos)
{
    const int row = Todos.ItemIndex();
    TThemeItem *item = Todos.Entry(row);
    if (!item)
        return -1;
    Todos.DeleteRow(row);
    Items.Remove(item);
    if (Todos.Count() > 0) {
        GetThemeNames(Themes, true);
        Themes.SetItemIndex(ThemeRow(Themes));
        // For example, removing row 4 of five rows leaves four, and min(4, 3) selects the new last
        // row.
        Todos.SetItemIndex(std::min(row, Todos.Count() - 1));
    } else {
        // When the filter's theme has no entries left, the lists switch to all themes.
        SetTheme(QString());
        GetThemeNames(Themes, true);
        Themes.SetItemIndex(0);
        GetThemeTodos(Todos);
        Todos.SetItemIndex(0);
    }
    return Todos.ItemIndex();
}

void TThemeItems::New(const QString &Fn, TRowList *Lb1, TEntryRowList *Lb2)
{
    // Nothing reads the working copy after a restart: an empty one need not
    // wait for the disk.
    ReplaceFileUnsynced(WorkingCopyName(), {});
    // From now on the destructor removes the emptied working copy.
    FOwnsWorkingCopy = true;
    FFileName = Fn;
    // With nothing expected, the first save treats any file already found at Fn as another
    // program's.
    FExpected = {};
    SetTheme(QString());
    Items.Clear();
    if (Lb1) {
        GetThemeNames(*Lb1, true);
        Lb1->SetItemIndex(0);
    }
    if (Lb2)
        GetThemeTodos(*Lb2);
}

bool TThemeItems::LoadFromFile(const QString &Fn, TRowList *Lb1, TEntryRowList *Lb2)
{
    if (!QFileInfo::exists(Fn)) {
        // Only the entries are dropped; the filter, FFileName and the working copy stay as they
        // were.
        Items.Clear();
        return false;
    }
    // Before the copy looks at the file: a write after it may keep the
    // file's identity within a step of the file system's clock.
    const TFileMoment loaded = TFileMoment::OfThisMachine();
    // The constructor opens Fn and starts the copy on a thread. Up to Install, nothing of this
    // list has been changed, so a throw leaves it as it was, and the candidate removes its
    // unfinished copy.
    TWorkingCopyCandidate copy(Fn);
    TDataFileContents file = ReadWhileCopying(copy, Fn);
    copy.Install();
    FOwnsWorkingCopy = true;
    FFileName = Fn;
    // The backup found now belongs to the file loaded; both are known by
    // the bytes loaded too.
    const QString backup = BackupFileName(LinkTarget(Fn));
    FExpected = {{copy.SourceIdentity(), std::nullopt, WorkingCopyName(), loaded},
                 {TFileIdentity::Of(backup), std::nullopt, WorkingCopyName(), loaded}};

    // After the swap, file.Items holds the old entries, and Clear destroys them.
    std::swap(Items, file.Items);
    file.Items.Clear();
    const TNotifyEvent handler = EntryHandler();
    for (int i = 0; i < Items.Count(); ++i)
        Items[i]->OnChange = handler;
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

void TThemeItems::SaveToFile(const QString &Fn, const TEntryRowList *Lb2)
{
    // Reset first, so that a failure before the data file is committed reads as not written.
    FDataFileWritten = false;
    try {
        StorePendingBody();
    } catch (const Exception &E) {
        throw EInOutError(QStringLiteral("Die Datendatei \"%1\" wurde nicht gespeichert, weil der zuletzt "
                                         "eingegebene Text eines Todos nicht abgelegt werden kann:\n%2")
                              .arg(QDir::toNativeSeparators(Fn), E.Message()));
    }
    TSaveTransaction save(Fn);
    // A save under another name expects nothing there, so any file already in that place is kept
    // aside.
    if (Fn == FFileName)
        save.SetExpected(FExpected);
    try {
        Write(save, Fn, Lb2);
    } catch (...) {
        // Saved also runs on failure, because the data file may already be committed when the
        // backup fails.
        Saved(save, Fn);
        throw;
    }
    Saved(save, Fn);
}

void TThemeItems::Saved(const TSaveTransaction &Save, const QString &Fn)
{
    FDataFileWritten = Save.DataCommitted();
    if (!FDataFileWritten)
        return;
    FFileName = Fn;
    FExpected = Save.Left();
    if ((!Save.KeptName().isEmpty() || !Save.KeptBackupName().isEmpty()) && OnReplacedFileKept)
        OnReplacedFileKept({Fn, Save.FileName(), Save.KeptName(), Save.KeptBackupName()});
}

void TThemeItems::SaveCopyToFile(const QString &Fn, const TEntryRowList *Lb2)
{
    // Neither Saved nor StorePendingBody is called, so FFileName and FExpected keep describing the
    // open file.
    TSaveTransaction save(Fn, TSaveTransaction::WithoutBackup);
    Write(save, Fn, Lb2);
}

void TThemeItems::Write(TSaveTransaction &Save, const QString &Fn, const TEntryRowList *Lb2)
{
    // In search-result mode, row -1 and an empty filter are written, so loading the file shows all
    // themes.
    const bool searchResults = FTheme == SearchResultTheme;
    WriteDataFile(Save.Stream(), Fn, (Lb2 && !searchResults) ? Lb2->ItemIndex() : -1,
                  searchResults ? QString() : FTheme, Items);
    Save.Commit();
}
