/*
 * Reads and writes the entry data file and keeps the entry list it describes. Fields go through
 * TDataReader and TDataWriter as little-endian 32-bit integers and as length-prefixed UTF-16
 * strings passed through ScrambleData, and each length is checked against the bytes left. Loading
 * copies the file, parses the copy and then swaps it in as the working copy, so each entry's
 * Position points at its body within checked bytes. Saving streams every field to a QSaveFile and
 * to a backup that is written under a temporary name and renamed after the data file commits.
 */
#include "data/PVTypes.h"

#include "data/PVConst.h"
#include "data/PVRowList.h"
#include "data/PVStream.h"
#include "data/PVUtils.h"
#include "data/PVVariables.h"
#include "platform/Exceptions.h"
#include "platform/TempFile.h"
#include "platform/TextFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Day numbers count from 1899-12-30, Julian day 2415019.
constexpr qint64 DayZero = 2415019;

// The smallest entry record: two empty strings, seven integers, an empty
// body and a document count.
constexpr qint64 MinRecordSize = 4 + 4 + 7 * 4 + 4 + 4;
// The smallest document: an empty string.
constexpr qint64 MinDocumentSize = 4;

QString NativeName(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

int AttributeOrNone(int Value, int Count)
{
    // Values outside 0..Count-1 become -1, the unset marker: 7 with a count of 5 gives -1.
    return (Value >= 0 && Value < Count) ? Value : -1;
}

// A day number of the years 1 to 9999, else -1.
int DayOrNone(int Value)
{
    // Bounds are computed once. Day 0 is 1899-12-30, so 1900-01-01 is day 2.
    static const qint64 first = QDate(1, 1, 1).toJulianDay() - DayZero;
    static const qint64 last = QDate(9999, 12, 31).toJulianDay() - DayZero;
    return (Value >= first && Value <= last) ? Value : -1;
}

qint32 ReadLength(TDataReader &Stream, qint64 UnitSize, const QString &What)
{
    const qint32 length = ReadStreamInteger(Stream);
    // Rejects a length the rest of the stream cannot hold. A string of length n needs 2n bytes, so
    // with 100 bytes left any length above 50 is reported as damage.
    if (length < 0 || length > Stream.Remaining() / UnitSize)
        Stream.Damaged(QStringLiteral("unmögliche %1 %2").arg(What).arg(length));
    return length;
}

qint32 ReadStringLength(TDataReader &Stream)
{
    return ReadLength(Stream, 2, QStringLiteral("Länge"));
}

void SkipStreamString(TDataReader &Stream)
{
    // Skips 2 bytes per UTF-16 unit without reading them.
    Stream.Skip(2 * qint64(ReadStringLength(Stream)));
}

void WriteScrambled(TDataWriter &Stream, const QByteArray &Data)
{
    // The prefix counts UTF-16 units, which is half the byte size of the scrambled data.
    WriteStreamInteger(Stream, static_cast<qint32>(Data.size() / 2));
    Stream.Write(Data.constData(), Data.size());
}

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

// The contents of a data file, read apart from the open one.
struct TDataFile {
    int SelectedRow = -1;
    QString Filter;
    TThemeItemList Items;
};

TDataFile ReadDataFile(QIODevice &File, const QString &FileName)
{
    TDataReader stream(File, FileName);
    // Fewer than 4 bytes or a wrong first integer marks the file as not a data file at all, rather
    // than a damaged one.
    if (stream.Size() < 4 || ReadStreamInteger(stream) != DataFileMagic)
        throw EReadError(QStringLiteral("Die Datei \"%1\" ist keine Plenvo-Datendatei.").arg(NativeName(FileName)));
    TDataFile result;
    result.SelectedRow = ReadStreamInteger(stream);
    result.Filter = ReadStreamString(stream);
    // A search-result filter is not restored, so such a file opens with no filter.
    if (result.Filter == SearchResultTheme)
        result.Filter.clear();
    // Each record needs at least MinRecordSize bytes, which bounds the count by the bytes left
    // before the loop runs.
    const qint32 count = ReadLength(stream, MinRecordSize, QStringLiteral("Anzahl"));
    for (qint32 i = 0; i < count; ++i) {
        // The -1 is only a placeholder incoming date; the stored one is set below.
        auto item = std::make_unique<TThemeItem>(-1);
        item->SetName(ReadStreamString(stream));
        item->SetTheme(ReadStreamString(stream));
        item->SetColor(ReadStreamColor(stream));
        // Out-of-range attributes and dates are stored as -1 rather than rejected, so a file with
        // a bad value still loads.
        item->SetInfo(AttributeOrNone(ReadStreamInteger(stream), InfoCount));
        item->SetState(AttributeOrNone(ReadStreamInteger(stream), StateCount));
        item->SetPriority(AttributeOrNone(ReadStreamInteger(stream), PriorityCount));
        item->SetRating(AttributeOrNone(ReadStreamInteger(stream), RatingCount));
        item->SetInDate(DayOrNone(ReadStreamInteger(stream)));
        item->SetOutDate(DayOrNone(ReadStreamInteger(stream)));
        // Position is the offset of the body's length prefix. The body itself is skipped here and
        // read on demand from the working copy.
        item->SetPosition(stream.Pos());
        SkipStreamString(stream);
        const qint32 documents = ReadLength(stream, MinDocumentSize, QStringLiteral("Anzahl"));
        for (qint32 j = 0; j < documents; ++j)
            item->List.Add(ReadStreamString(stream));
        result.Items.Add(std::move(item));
    }
    return result;
}

// Deletes a temporary file unless it has been kept.
class TTempFileGuard {
public:
    explicit TTempFileGuard(QString FileName) : FFileName(std::move(FileName)) {}
    ~TTempFileGuard()
    {
        // The name is empty after Keep, so a kept file survives.
        if (!FFileName.isEmpty())
            QFile::remove(FFileName);
    }
    TTempFileGuard(const TTempFileGuard &) = delete;
    TTempFileGuard &operator=(const TTempFileGuard &) = delete;
    void Keep() { FFileName.clear(); }

private:
    QString FFileName;
};

void CopyContents(QFile &Source, QFile &Dest, const QString &FileName)
{
    constexpr qint64 ChunkSize = 1024 * 1024;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (;;) {
        // read returns -1 on error and 0 at end of file. Any other short count is written out and
        // the loop reads on.
        const qint64 got = Source.read(chunk.data(), ChunkSize);
        if (got < 0)
            throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                                  .arg(NativeName(FileName), Source.errorString()));
        if (got == 0)
            return;
        // A partial write counts as a failure.
        if (Dest.write(chunk.constData(), got) != got)
            throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht geschrieben werden: %2")
                                  .arg(NativeName(Dest.fileName()), Dest.errorString()));
    }
}

// Moves the loaded file's copy into the place of the working copy. Neither
// rename replaces an existing file: the system would then force the new
// file's data to disk, which a working copy does not need. The old working
// copy is kept aside until the caller has let go of it.
class TWorkingCopySwap {
public:
    TWorkingCopySwap(const QString &Copy, const QString &WorkingCopy)
        : FWorkingCopy(WorkingCopy), FAside(WorkingCopy + QStringLiteral(".old"))
    {
        // A leftover aside file is removed first, so the rename aside does not meet an existing
        // file.
        QFile::remove(FAside);
        if (QFileInfo::exists(FWorkingCopy) && !QFile::rename(FWorkingCopy, FAside))
            Fail();
        if (!QFile::rename(Copy, FWorkingCopy)) {
            // If the copy cannot take the working copy's name, the old working copy is moved back
            // before the error is thrown.
            QFile::rename(FAside, FWorkingCopy);
            Fail();
        }
    }
    // The old working copy lives until this object is destroyed.
    ~TWorkingCopySwap() { QFile::remove(FAside); }
    TWorkingCopySwap(const TWorkingCopySwap &) = delete;
    TWorkingCopySwap &operator=(const TWorkingCopySwap &) = delete;

private:
    [[noreturn]] void Fail() const
    {
        throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht ersetzt werden.").arg(NativeName(FWorkingCopy)));
    }

    QString FWorkingCopy;
    QString FAside;
};

void OpenForSave(QSaveFile &File)
{
    // With the fallback off, QSaveFile fails rather than writing in place when it cannot use a
    // temporary file. So the data file is replaced whole or not at all.
    File.setDirectWriteFallback(false);
    // Owner-only permissions are set on the temporary file before any data goes in.
    if (!File.open(QIODevice::WriteOnly)
        || !File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(NativeName(File.fileName()), File.errorString()));
}

// The backup beside the data file: written under a temporary name and
// renamed over the old backup once the data file has been saved. Unlike the
// data file it is not forced to disk first.
class TBackupFile {
public:
    TBackupFile(const QString &DataFile, const QString &FileName)
        : FDataFile(DataFile), FFileName(FileName)
    {
        // A folder under the backup name cannot be renamed over, so it is reported before any data
        // is written.
        if (QFileInfo(FileName).isDir())
            Fail(QStringLiteral("Die Sicherungskopie \"%1\" ist ein Ordner.").arg(NativeName(FileName)));
        // The temporary file sits in the backup's own folder, so the later rename stays on one
        // file system.
        FTemp.setFileName(CreateUniqueTempFile(QFileInfo(FileName).path(), QStringLiteral("~")));
        if (!FTemp.open(QIODevice::WriteOnly))
            Fail(WriteError(FTemp.errorString()));
    }
    ~TBackupFile()
    {
        if (!FCommitted)
            QFile::remove(FTemp.fileName());
    }
    TBackupFile(const TBackupFile &) = delete;
    TBackupFile &operator=(const TBackupFile &) = delete;

    QIODevice &Device() { return FTemp; }
    const QString &FileName() const { return FFileName; }

    void Commit()
    {
        // The flush surfaces a write error here, before the close, which reports none.
        if (!FTemp.flush())
            Fail(SavedButNot(FTemp.errorString()));
        FTemp.close();
        std::error_code error;
        // Unlike QFile::rename, std::filesystem::rename replaces an existing backup; its errors
        // arrive through error.
        std::filesystem::rename(QFile::encodeName(FTemp.fileName()).toStdString(),
                                QFile::encodeName(FFileName).toStdString(), error);
        if (error)
            Fail(SavedButNot(QString::fromLocal8Bit(error.message())));
        // Only after a successful rename does the destructor stop removing the temporary file.
        FCommitted = true;
    }

private:
    QString WriteError(const QString &Reason) const
    {
        return QStringLiteral("Die Sicherungskopie \"%1\" kann nicht geschrieben werden: %2")
            .arg(NativeName(FFileName), Reason);
    }
    QString SavedButNot(const QString &Reason) const
    {
        return QStringLiteral("Die Datei \"%1\" wurde gespeichert, aber ihre Sicherungskopie \"%2\" "
                              "kann nicht geschrieben werden: %3")
            .arg(NativeName(FDataFile), NativeName(FFileName), Reason);
    }
    [[noreturn]] static void Fail(const QString &Message) { throw EInOutError(Message); }

    QString FDataFile;
    QString FFileName;
    QFile FTemp;
    bool FCommitted = false;
};

// The scrambled bodies of the entries for a save: from the working copy,
// kept open for the whole save, or from the entries' body files.
class TBodySource {
public:
    explicit TBodySource(const QString &FileName) : FFileName(FileName) {}

    QByteArray ScrambledBody(const TThemeItem &Item)
    {
        // A body still in the working copy is copied as its stored scrambled bytes. A body edited
        // in this session lives in RichFile and is scrambled afresh. An entry with neither gets an
        // empty body.
        if (Item.Position() > -1)
            return FromWorkingCopy(Item);
        if (Item.RichFile().isEmpty())
            return QByteArray();
        if (!QFileInfo(Item.RichFile()).isFile())
            Missing(Item, QStringLiteral("seine Textdatei \"%1\" fehlt").arg(NativeName(Item.RichFile())));
        return ScrambleString(LoadTextFromFile(Item.RichFile()));
    }

private:
    QByteArray FromWorkingCopy(const TThemeItem &Item)
    {
        // The working copy is opened on first need and kept open for all later entries of this
        // save.
        if (!FReader) {
            FWorkingCopy.setFileName(TThemeItems::WorkingCopyName());
            if (FWorkingCopy.open(QIODevice::ReadOnly))
                FReader = std::make_unique<TDataReader>(FWorkingCopy, FWorkingCopy.fileName());
        }
        const qint64 position = Item.Position();
        // The position must leave room for the 4-byte length, and the length must fit in the bytes
        // left. Otherwise the save stops rather than writing a cut-off body.
        if (!FReader || position > FReader->Size() - 4)
            MissingWorkingCopy(Item);
        FReader->Seek(position);
        const qint32 length = ReadStreamInteger(*FReader);
        if (length < 0 || length > FReader->Remaining() / 2)
            MissingWorkingCopy(Item);
        // The body is returned still scrambled; WriteScrambled recovers its length as size / 2.
        QByteArray data(2 * qsizetype(length), Qt::Uninitialized);
        FReader->Read(data.data(), data.size());
        return data;
    }

    [[noreturn]] void MissingWorkingCopy(const TThemeItem &Item) const
    {
        Missing(Item, QStringLiteral("die Arbeitskopie \"%1\" fehlt oder ist unvollständig")
                          .arg(NativeName(TThemeItems::WorkingCopyName())));
    }

    [[noreturn]] void Missing(const TThemeItem &Item, const QString &Reason) const
    {
        throw EInOutError(QStringLiteral("Die Datei \"%1\" wurde nicht gespeichert: Der Text des Eintrags \"%2\" "
                                         "kann nicht gelesen werden, denn %3.")
                              .arg(NativeName(FFileName), Item.Name(), Reason));
    }

    QString FFileName;
    QFile FWorkingCopy;
    std::unique_ptr<TDataReader> FReader;
};

}  // namespace

qint32 ReadStreamInteger(TDataReader &Stream)
{
    char field[4];
    Stream.Read(field, 4);
    // Integers are stored little-endian whatever the machine's byte order.
    return qFromLittleEndian<qint32>(field);
}

void WriteStreamInteger(TDataWriter &Stream, qint32 Value)
{
    char field[4];
    qToLittleEndian<qint32>(Value, field);
    Stream.Write(field, 4);
}

TColor ReadStreamColor(TDataReader &Stream)
{
    return ReadStreamInteger(Stream);
}

void WriteStreamColor(TDataWriter &Stream, TColor Value)
{
    WriteStreamInteger(Stream, Value);
}

QString ReadStreamString(TDataReader &Stream)
{
    const qint32 length = ReadStringLength(Stream);
    // Reads 2 * length bytes into the string's own buffer, unscrambles them in place, then
    // converts each unit to host order in place.
    QString result(length, Qt::Uninitialized);
    char *data = reinterpret_cast<char *>(result.data());
    Stream.Read(data, 2 * qint64(length));
    ScrambleData(data, 2 * qsizetype(length));
    qFromLittleEndian<char16_t>(data, length, data);
    return result;
}

void WriteStreamString(TDataWriter &Stream, const QString &S)
{
    WriteScrambled(Stream, ScrambleString(S));
}

int CompareThemes(const QString &S1, const QString &S2)
{
    // Only ASCII a to z are uppercased, so "abc" equals "ABC" while "Über" and "über" differ.
    const auto upper = [](char16_t c) { return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : int(c); };
    const qsizetype n = std::min(S1.size(), S2.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int c1 = upper(S1[i].unicode());
        const int c2 = upper(S2[i].unicode());
        if (c1 != c2)
            return c1 - c2;
    }
    // When one string is a prefix of the other, the shorter sorts first: "Work" against "Workshop"
    // gives 4 - 8 = -4.
    return static_cast<int>(S1.size() - S2.size());
}

int Today()
{
    // Today as a day number on the 1899-12-30 scale.
    return static_cast<int>(QDate::currentDate().toJulianDay() - DayZero);
}

// ---------------------------------------------------------------- TThemeItem

TThemeItem::TThemeItem()
    : TThemeItem(Today())
{
}

TThemeItem::TThemeItem(int AInDate)
    : FInDate(AInDate)
{
    // Document names compare case-sensitively, and any change to them counts as a change of the
    // entry.
    List.SetCaseSensitive(true);
    List.OnChange = [this](TObject *) { Change(); };
}

TThemeItem::~TThemeItem()
{
    // An entry deletes its body file when it is destroyed.
    if (!FRichFile.isEmpty())
        QFile::remove(FRichFile);
}

void TThemeItem::Change()
{
    if (OnChange)
        OnChange(this);
}

void TThemeItem::Assign(int &Field, int Value)
{
    // Setters notify only on a real change.
    if (Field == Value)
        return;
    Field = Value;
    Change();
}

void TThemeItem::SetName(const QString &Value)
{
    if (FName == Value)
        return;
    FName = Value;
    Change();
}

void TThemeItem::SetTheme(const QString &Value)
{
    if (FTheme == Value)
        return;
    FTheme = Value;
    Change();
}

void TThemeItem::SetColor(TColor Value)
{
    Assign(FColor, Value);
}

void TThemeItem::SetInfo(int Value)
{
    Assign(FInfo, Value);
}

void TThemeItem::SetState(int Value)
{
    Assign(FState, Value);
}

void TThemeItem::SetPriority(int Value)
{
    Assign(FPriority, Value);
}

void TThemeItem::SetRating(int Value)
{
    Assign(FRating, Value);
}

void TThemeItem::SetInDate(int Value)
{
    Assign(FInDate, Value);
}

void TThemeItem::SetOutDate(int Value)
{
    if (FOutDate == Value)
        return;
    FOutDate = Value;
    // Changing the outgoing date also clears bit 0 of FFlags.
    FFlags &= ~1;
    Change();
}

QString TThemeItem::RichText() const
{
    QString text;
    // While Position is set, the body comes from the working copy; otherwise it comes from the
    // entry's own file. A missing file gives an empty text.
    if (FPosition > -1)
        ReadBodyFromBackup(TThemeItems::WorkingCopyName(), text, FPosition);
    else if (!FRichFile.isEmpty() && QFileInfo(FRichFile).isFile())
        text = LoadTextFromFile(FRichFile);
    return text;
}

void TThemeItem::SetRichText(const QString &Value)
{
    // An existing body file is rewritten in place. Otherwise a new temporary name is made, and the
    // guard removes it if SaveTextToFile throws.
    const bool reuse = !FRichFile.isEmpty() && QFileInfo(FRichFile).isFile();
    const QString file = reuse ? FRichFile : CreateTempFileName();
    TTempFileGuard guard(reuse ? QString() : file);
    SaveTextToFile(file, Value);
    guard.Keep();
    FRichFile = file;
    // Position -1 detaches the entry from the working copy, so RichText and the next save read the
    // new file.
    FPosition = -1;
    Change();
}

// ------------------------------------------------------------ TThemeItemList

void TThemeItemList::CheckIndex(int Index, int Limit) const
{
    // Throws for any index outside 0..Limit-1. Insert passes Count() + 1, which allows appending
    // at the end.
    if (Index < 0 || Index >= Limit)
        throw Exception(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(Index));
}

TThemeItem *TThemeItemList::Items(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[static_cast<std::size_t>(Index)].get();
}

int TThemeItemList::Add(std::unique_ptr<TThemeItem> Item)
{
    FItems.push_back(std::move(Item));
    return Count() - 1;
}

void TThemeItemList::Insert(int Index, std::unique_ptr<TThemeItem> Item)
{
    CheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, std::move(Item));
}

void TThemeItemList::Delete(int Index)
{
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

int TThemeItemList::Remove(TThemeItem *Item)
{
    const int index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

int TThemeItemList::IndexOf(const TThemeItem *Item) const
{
    const auto it = std::find_if(FItems.begin(), FItems.end(), [Item](const auto &p) { return p.get() == Item; });
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TThemeItemList::Clear()
{
    FItems.clear();
}

void TThemeItemList::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex, Count());
    CheckIndex(NewIndex, Count());
    const auto from = FItems.begin() + CurIndex;
    const auto to = FItems.begin() + NewIndex;
    // rotate moves a single element: moving 1 to 3 in [a,b,c,d] gives [a,c,d,b], and moving 3 to 1
    // gives [a,d,b,c].
    if (CurIndex < NewIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

// --------------------------------------------------------------- TThemeItems

TThemeItems::TThemeItems() = default;

TThemeItems::~TThemeItems()
{
    // Entries are destroyed first, removing their body files, before the working copy goes.
    Items.Clear();
    if (FOwnsWorkingCopy)
        QFile::remove(WorkingCopyName());
}

QString TThemeItems::WorkingCopyName()
{
    return DataDir + QStringLiteral("temp.bak");
}

QString TThemeItems::BackupFileName(const QString &Fn)
{
    const qsizetype slash = Fn.lastIndexOf(u'/');
    const qsizetype dot = Fn.lastIndexOf(u'.');
    // The extension is replaced only when the last dot follows the last slash: "dir.v1/data"
    // becomes "dir.v1/data.pvb" and "a/b.dat" becomes "a/b.pvb".
    return (dot > slash ? Fn.left(dot) : Fn) + QStringLiteral(".pvb");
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
    // Under the search-result filter no entries are collected, so the rows become empty. An empty
    // filter takes every entry.
    if (FTheme != SearchResultTheme)
        for (int i = 0; i < Items.Count(); ++i) {
            TThemeItem *item = Items[i];
            if (FTheme.isEmpty() || CompareThemes(item->Theme(), FTheme) == 0)
                todos.push_back({ThemeKey(item->Theme()), item->InDate(), item});
        }
    // Keys are built once above, so the sort does not uppercase themes on every comparison.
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
        // Themes are deduplicated by case folding and keep the spelling met first. Hash counts
        // each theme under its exact spelling.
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
    // An empty working copy is written and owned before the entries are cleared.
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
    // A missing file clears the entries but leaves the filter, working copy and rows as they were.
    if (!QFileInfo::exists(Fn)) {
        Items.Clear();
        return false;
    }
    QFile source(Fn);
    if (!source.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2")
                              .arg(NativeName(Fn), source.errorString()));
    // Read the file from a copy of it, which becomes the working copy once
    // it has been read whole; the bodies are then read from exactly the
    // bytes that were checked.
    const QString copyName = CreateUniqueTempFile(DataDir, QStringLiteral("~"));
    TTempFileGuard guard(copyName);
    QFile copy(copyName);
    if (!copy.open(QIODevice::ReadWrite))
        throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht angelegt werden: %2")
                              .arg(NativeName(copyName), copy.errorString()));
    CopyContents(source, copy, Fn);
    source.close();
    // The copy must be flushed and rewound before it is parsed.
    if (!copy.flush() || !copy.seek(0))
        throw EInOutError(QStringLiteral("Die Arbeitskopie \"%1\" kann nicht geschrieben werden: %2")
                              .arg(NativeName(copyName), copy.errorString()));
    // Parsing comes before the swap. A damaged file therefore throws while the previous working
    // copy and entries are still in place, and the guard removes the copy.
    TDataFile file = ReadDataFile(copy, Fn);
    copy.close();
    // Only after the swap is the copy kept; the positions read by ReadDataFile now point into the
    // working copy.
    const TWorkingCopySwap swap(copyName, WorkingCopyName());
    guard.Keep();
    FOwnsWorkingCopy = true;

    // The swap moves the old entries into file.Items. Clearing that list destroys them, with their
    // body files, once the new working copy is in place.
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
            // Finds the stored filter among the theme rows, ignoring case. A filter no entry has
            // leaves row -1.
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
    // Search results are not saved as a view: the selected row is stored as -1 and the filter as
    // empty.
    const bool searchResults = FTheme == SearchResultTheme;
    QSaveFile data(Fn);
    TDataWriter stream;
    OpenForSave(data);
    stream.AddTarget(data, Fn);
    std::unique_ptr<TBackupFile> backup;
    // No backup is written when the backup name equals the data file's name, as for a file already
    // ending in .pvb.
    if (BackupFileName(Fn) != Fn) {
        backup = std::make_unique<TBackupFile>(Fn, BackupFileName(Fn));
        stream.AddTarget(backup->Device(), backup->FileName());
    }

    WriteStreamInteger(stream, DataFileMagic);
    WriteStreamInteger(stream, (Lb2 && !searchResults) ? Lb2->ItemIndex() : -1);
    WriteStreamString(stream, searchResults ? QString() : FTheme);
    WriteStreamInteger(stream, Items.Count());
    // Entries whose bodies are not in the working copy never open it.
    TBodySource bodies(Fn);
    for (int i = 0; i < Items.Count(); ++i) {
        const TThemeItem &item = *Items[i];
        WriteStreamString(stream, item.Name());
        WriteStreamString(stream, item.Theme());
        WriteStreamColor(stream, item.Color());
        WriteStreamInteger(stream, item.Info());
        WriteStreamInteger(stream, item.State());
        WriteStreamInteger(stream, item.Priority());
        WriteStreamInteger(stream, item.Rating());
        WriteStreamInteger(stream, item.InDate());
        WriteStreamInteger(stream, item.OutDate());
        // If a body cannot be read, the exception leaves everything uncommitted. QSaveFile
        // discards its temporary file, and the backup's destructor removes its own.
        WriteScrambled(stream, bodies.ScrambledBody(item));
        WriteStreamInteger(stream, item.List.Count());
        for (int j = 0; j < item.List.Count(); ++j)
            WriteStreamString(stream, item.List.Strings(j));
    }
    stream.Flush();

    // The data file commits first, and the backup is renamed into place only after that succeeds.
    // So a failed backup is reported as the data having been saved.
    if (!data.commit())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
                              .arg(NativeName(Fn), data.errorString()));
    if (backup)
        backup->Commit();
}
