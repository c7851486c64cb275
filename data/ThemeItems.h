#pragma once

// The organiser's data model. Words used throughout:
// - entry: one to-do (TThemeItem): name, theme, colour, four attributes,
//   incoming and outgoing date, body and documents.
// - theme: the free text by which entries are grouped; the theme list shows
//   each theme once, whatever its letter case, with its number of entries.
// - document: the path of a file or folder attached to an entry.
// - body: an entry's formatted text (rich text), read on demand.
// - data file: the ".thm" file that holds all entries (data/DataFile.h).
// - working copy: "temp.bak" in the data folder, a copy of the loaded data
//   file from which unchanged bodies are read (data/WorkingCopy.h).
// - body file: "$XXXX.tmp" in the data folder, holding a body changed since
//   the load (data/BodyStorage.h).
// - backup: the ".pvb" copy beside the data file, refreshed by every save.
// The main window's lists: ThemeView is the theme list, ThemeList the entry
// list and TodoList the document list.

#include "data/FileIdentity.h"
#include "data/HashList.h"
#include "data/ThemeItemList.h"
#include "data/ThemeItemOrder.h"
#include "platform/core/Classes.h"

#include <QString>

#include <functional>

class TEntryRowList;
class TRowList;
class TSaveTransaction;

// What a save kept of the files that another program had put in the place
// of the data file and its backup.
struct TKeptFiles {
    // The data file as the session names it.
    QString FileName;
    // The file written for it: FileName, or where its symbolic links lead.
    QString Target;
    // Where the other program's data file was kept; empty when none.
    QString Kept;
    // Where a backup beside it that this session had not written was kept;
    // empty when none.
    QString KeptBackup;
};

// The theme filter of search-result mode: the entry list shows the results
// of a search, not a theme.
inline const QString SearchResultTheme = QStringLiteral("\t");

// The key by which themes are told apart: the theme case-folded, so that
// "Übung" and "übung" are one theme. Rows, filter and counts all use it.
QString ThemeKey(const QString &Theme);

// Compares the keys of two themes code unit by code unit: the difference of
// the first differing units, else the difference of the lengths (negative,
// zero or positive).
int CompareThemes(const QString &S1, const QString &S2);

// The open data file: its entries, the theme filter and the number of
// entries per theme.
//
// The filter is empty for all themes, a theme name for that theme's entries,
// or SearchResultTheme while the entry list shows search results.
//
// Files: the data file itself; its working copy "temp.bak" in the data
// folder, from which unchanged bodies are read; and the backup beside the
// data file, with the extension ".pvb", refreshed by every save.
class TThemeItems : public TObject {
public:
    TThemeItems();
    // Destroys the entries (and their body files) and deletes the working
    // copy that this list made.
    ~TThemeItems() override;
    TThemeItems(const TThemeItems &) = delete;
    TThemeItems &operator=(const TThemeItems &) = delete;

    const QString &Theme() const { return FTheme; }
    // A different filter raises OnChange.
    void SetTheme(const QString &Value);

    void Change();

    // The index of the first entry whose theme compares equal to ATheme
    // (CompareThemes); -1 when there is none.
    int FindTheme(const QString &ATheme) const;
    // Replaces the rows by the entries of the filter, ordered by theme, then
    // by incoming date, then in file order. Empty in search-result mode.
    // The order of all entries is kept until one is added, removed or moved
    // or changes its theme or incoming date; a theme's entries are taken
    // from it.
    void GetThemeTodos(TEntryRowList &Rows) const;
    // Replaces the rows by the distinct themes (the first spelling met,
    // letter case aside), sorted, with "Alle" in front when First holds;
    // recounts Hash, which counts the entries under each theme's key
    // (ThemeKey), so that a row counts what its filter lists.
    void GetThemeNames(TRowList &Rows, bool First);
    // The number of entries of theme ATheme, letter case aside, as the last
    // GetThemeNames counted them.
    int ThemeCount(const QString &ATheme) const;
    // The row of the filter in a theme list filled by GetThemeNames with
    // "Alle" in front: 0 for all themes, else the row of the filter's theme
    // from row 1 on (a theme named "Alle" has a row of its own); -1 when the
    // theme is not listed and in search-result mode.
    int ThemeRow(const TRowList &Themes) const;

    // The data work of the entry commands. A new entry has the defaults of
    // TThemeItem and is appended; its OnChange is this list's. The copy
    // takes Source's attributes, dates, body (in a body file of its own) and
    // documents; when its body cannot be stored, nothing is appended and
    // the error is raised.
    TThemeItem *AddItem(const QString &Name, const QString &ATheme, TColor Color);
    TThemeItem *CopyItem(const TThemeItem &Source, const QString &Name, const QString &ATheme, TColor Color);
    // Switches the filter to Item's theme, refills both lists and selects
    // the theme's row and Item's row.
    void ShowItem(const TThemeItem *Item, TRowList &Themes, TEntryRowList &Todos);
    // Removes the entry of the selected row of Todos, with its row, and
    // recounts the theme list. The row that takes its place is selected and
    // answered; when none is left, all themes are listed with the first
    // entry selected. -1 when no entry is selected or none is left at all.
    int RemoveItem(TRowList &Themes, TEntryRowList &Todos);

    // Empties the working copy, the filter and the entries and refills the
    // theme list lb1 and the entry list lb2, selecting "Alle". Fn is the
    // data file that the new document is to be saved to, which has no file
    // yet (empty for a document bound to no file): a data file or backup
    // found there at the first save is another program's and is kept.
    void New(const QString &Fn, TRowList *Lb1, TEntryRowList *Lb2);
    // Loads the data file Fn, makes a working copy of it, refills lb1 and
    // lb2 and selects the stored filter and entry row; true when loaded.
    // A missing Fn removes all entries and gives false. A file that cannot
    // be read or is not a sound data file raises EInOutError or EReadError
    // naming it; the entries, the filter and the working copy are then kept
    // as they were.
    bool LoadFromFile(const QString &Fn, TRowList *Lb1, TEntryRowList *Lb2);
    // Writes all entries to Fn and the same bytes to its backup (a body
    // still pending in the editor is stored first, and while it cannot be
    // stored nothing is written), the
    // selected row of lb2 included (-1 in search-result mode, whose filter
    // is written empty). Each file is replaced whole or not at all: the data
    // file first (forced to disk), then the backup. Any failure raises
    // EInOutError or EOSError; when the body of an entry cannot be read
    // because its working copy or body file has gone, or the backup cannot
    // be begun, neither file is touched.
    // Where Fn is a symbolic link, the file it leads to is written and the
    // backup goes beside that file; the link stays.
    // Saving to the file loaded, last saved or begun by New replaces only
    // that file and the backup that this session found or wrote: one that
    // another program put in the place of either or changed since (unless it
    // holds the same bytes) is kept under a free name beside the data file
    // first (TSaveTransaction::SetExpected), and OnReplacedFileKept tells
    // under which. Once the data file is written, it is the one the next
    // save expects, even when its backup then fails.
    void SaveToFile(const QString &Fn, const TEntryRowList *Lb2);
    // The last SaveToFile wrote the data file, whether or not its backup
    // followed.
    bool DataFileWritten() const { return FDataFileWritten; }
    // The data file loaded, last written by SaveToFile or begun by New;
    // empty when none.
    const QString &FileName() const { return FFileName; }
    // Writes all entries as SaveToFile does to the new file Fn, without a
    // backup; the open file stays the one loaded or saved. Bodies still
    // pending in the editor are written as they are, without being stored
    // first, so that a copy can be made while the data folder is full.
    void SaveCopyToFile(const QString &Fn, const TEntryRowList *Lb2);

    // DataDir + "temp.bak".
    static QString WorkingCopyName();
    // Fn with its extension replaced by ".pvb".
    static QString BackupFileName(const QString &Fn);

    // Raised for the list's own changes, and with the entry as the sender
    // for every change of an entry that the list made, loaded or copied.
    TNotifyEvent OnChange;
    // A save found the data file or its backup replaced or changed by
    // another program and kept that file before writing its own.
    std::function<void(const TKeptFiles &Kept)> OnReplacedFileKept;
    TThemeItemList Items;
    THashList Hash{100};

private:
    // The handler of the list's entries: it passes their changes on to
    // OnChange, so that the entries share the list's handler instead of each
    // holding a copy of it.
    TNotifyEvent EntryHandler();
    // Writes the entries into Save and commits it.
    void Write(TSaveTransaction &Save, const QString &Fn, const TEntryRowList *Lb2);
    // Takes note of the files that Save, for Fn, left, once it wrote the
    // data file, and reports those it kept.
    void Saved(const TSaveTransaction &Save, const QString &Fn);

    QString FTheme;
    // The data file loaded, last saved or begun, and what the next save to
    // it expects to find there.
    QString FFileName;
    TSavedFiles FExpected;
    bool FDataFileWritten = false;
    bool FOwnsWorkingCopy = false;
    mutable TThemeItemOrder FOrder{Items};
};
