#pragma once

#include "data/PVHash.h"
#include "platform/Classes.h"
#include "platform/Colors.h"
#include "platform/StringList.h"

#include <QString>

#include <memory>
#include <vector>

class TDataReader;
class TDataWriter;
class TRowList;

// The data file's fields. All integers are 32-bit signed little-endian;
// strings are scrambled strings (data/PVUtils.h). A string read from a file
// must have a length within what remains of the file; a negative one, or one
// that reaches past the end, raises EReadError.
qint32 ReadStreamInteger(TDataReader &Stream);
void WriteStreamInteger(TDataWriter &Stream, qint32 Value);
TColor ReadStreamColor(TDataReader &Stream);
void WriteStreamColor(TDataWriter &Stream, TColor Value);
QString ReadStreamString(TDataReader &Stream);
void WriteStreamString(TDataWriter &Stream, const QString &S);

// The number 482596 that every data file begins with.
inline constexpr qint32 DataFileMagic = 0x00075D24;

// The theme filter of search-result mode: the entry list shows the results
// of a search, not a theme.
inline const QString SearchResultTheme = QStringLiteral("\t");

// Compares two themes code unit by code unit, a to z taken as A to Z: the
// difference of the first differing units, else the difference of the
// lengths (negative, zero or positive).
int CompareThemes(const QString &S1, const QString &S2);

// Today's day number, counted from 1899-12-30.
int Today();

// One to-do entry. Every change of a value, of the body or of the document
// list raises OnChange; assigning a value equal to the current one raises
// nothing.
//
// The body lives in one of three places: nowhere (empty), in the working
// copy at Position (loaded and unchanged since), or in the entry's own body
// file (once assigned). The body file is deleted with the entry.
class TThemeItem : public TObject {
public:
    // A new entry received today.
    TThemeItem();
    // A new entry received on the day AInDate.
    explicit TThemeItem(int AInDate);
    ~TThemeItem() override;
    TThemeItem(const TThemeItem &) = delete;
    TThemeItem &operator=(const TThemeItem &) = delete;

    const QString &Name() const { return FName; }
    void SetName(const QString &Value);
    const QString &Theme() const { return FTheme; }
    void SetTheme(const QString &Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Attribute indexes and day numbers; -1 when not set.
    int Info() const { return FInfo; }
    void SetInfo(int Value);
    int State() const { return FState; }
    void SetState(int Value);
    int Priority() const { return FPriority; }
    void SetPriority(int Value);
    int Rating() const { return FRating; }
    void SetRating(int Value);
    int InDate() const { return FInDate; }
    void SetInDate(int Value);
    int OutDate() const { return FOutDate; }
    // A new outgoing date also clears the alarm flag, so that the alarm is
    // given again for it.
    void SetOutDate(int Value);

    // The offset of the body's length field in the working copy; -1 when
    // the body is not taken from there.
    qint64 Position() const { return FPosition; }
    void SetPosition(qint64 Value) { FPosition = Value; }
    // Bit 0: the date alarm has been given for this entry.
    int Flags() const { return FFlags; }
    void SetFlags(int Value) { FFlags = Value; }
    // The body file's full path; empty until the body is first assigned.
    const QString &RichFile() const { return FRichFile; }

    // The body as rich text, read anew on every call; empty when there is
    // none or its source has gone.
    QString RichText() const;
    // Writes Value into the entry's body file (created on first use) and
    // raises OnChange, even for an unchanged text. The working copy is no
    // longer consulted once the file has been written; a failed write raises
    // EOSError or EInOutError and leaves the entry as it was.
    void SetRichText(const QString &Value);

    void Change();

    TNotifyEvent OnChange;
    // The documents: full paths of files or folders, compared
    // case-sensitively.
    TStringList List;

private:
    void Assign(int &Field, int Value);

    QString FName;
    QString FTheme;
    TColor FColor = clWhite;
    int FInfo = -1;
    int FState = -1;
    int FPriority = -1;
    int FRating = -1;
    int FInDate;
    int FOutDate = -1;
    qint64 FPosition = -1;
    QString FRichFile;
    int FFlags = 0;
};

// The entries of the data file in file order. The list owns its entries:
// removing one (Delete, Remove, Clear) destroys it.
class TThemeItemList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TThemeItem *Items(int Index) const;
    TThemeItem *operator[](int Index) const { return Items(Index); }

    int Add(std::unique_ptr<TThemeItem> Item);
    void Insert(int Index, std::unique_ptr<TThemeItem> Item);
    void Delete(int Index);
    // Destroys Item; its former index, or -1 when it is not in the list.
    int Remove(TThemeItem *Item);
    int IndexOf(const TThemeItem *Item) const;
    void Clear();
    void Move(int CurIndex, int NewIndex);

private:
    void CheckIndex(int Index, int Limit) const;

    std::vector<std::unique_ptr<TThemeItem>> FItems;
};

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
    // Replaces the rows by the entries of the filter (the entry's name, the
    // entry as object), ordered by theme, then by incoming date, then in
    // file order. Empty in search-result mode.
    void GetThemeTodos(TRowList &Rows) const;
    // Replaces the rows by the distinct themes (the first spelling met,
    // letter case aside), sorted, with "Alle" in front when First holds;
    // recounts Hash, which counts each exact spelling on its own.
    void GetThemeNames(TRowList &Rows, bool First);

    // Empties the working copy, the filter and the entries and refills the
    // theme list lb1 and the entry list lb2, selecting "Alle". Fn is not
    // used.
    void New(const QString &Fn, TRowList *Lb1, TRowList *Lb2);
    // Loads the data file Fn, makes a working copy of it, refills lb1 and
    // lb2 and selects the stored filter and entry row; true when loaded.
    // A missing Fn removes all entries and gives false. A file that cannot
    // be read or is not a sound data file raises EInOutError or EReadError
    // naming it; the entries, the filter and the working copy are then kept
    // as they were.
    bool LoadFromFile(const QString &Fn, TRowList *Lb1, TRowList *Lb2);
    // Writes all entries to Fn and the same bytes to its backup, the
    // selected row of lb2 included (-1 in search-result mode, whose filter
    // is written empty). Each file is replaced whole or not at all: the data
    // file first (forced to disk), then the backup. Any failure raises
    // EInOutError or EOSError; when the body of an entry cannot be read
    // because its working copy or body file has gone, or the backup cannot
    // be begun, neither file is touched. Lb1 is not used.
    void SaveToFile(const QString &Fn, TRowList *Lb1, TRowList *Lb2);

    // DataDir + "temp.bak".
    static QString WorkingCopyName();
    // Fn with its extension replaced by ".pvb".
    static QString BackupFileName(const QString &Fn);

    TNotifyEvent OnChange;
    TThemeItemList Items;
    THashList Hash{100};

private:
    QString FTheme;
    bool FOwnsWorkingCopy = false;
};
