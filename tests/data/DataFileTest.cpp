/*
 * Checks the data file format and the load and save paths of TThemeItems: the exact bytes of saved
 * files, round trips, the working copy temp.bak taken while a file loads, body files for changed
 * entries, .pvb backups and files that another program replaced. FileBuilder writes files field by
 * field, so faults can be planted at known offsets. The DataFile fixture loads and saves through
 * one list and two row lists, and counts the list's change events. FailedLoad and FailedSave start
 * from a good load, and they check that a failing load or save leaves the lists, the working copy
 * and the files as they were.
 */
#include "data/DataFields.h"
#include "data/DataFile.h"
#include "data/ScrambledString.h"
#include "data/ThemeItems.h"
#include "data/WorkingCopy.h"

#include "DataTestSupport.h"
#include "common/FullDisk.h"
#include "data/BodyStorage.h"
#include "data/RowList.h"
#include "platform/core/Exceptions.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using namespace DataTest;

// A new document with no row selected.
const QByteArray EmptyFile = FromHex("24 5d 07 00 ff ff ff ff 00 00 00 00 00 00 00 00");

// Selected row 0, no filter, one entry: "Ab", theme "€", white, info 2,
// priority 3, incoming date 45000, body "xyz" (stored with its line end) and
// the document "/a".
const QByteArray OneEntryFile = FromHex(
    "24 5d 07 00 00 00 00 00 00 00 00 00 01 00 00 00 02 00 00 00 1b a5 5e c3 01 00 00 00 f6 85 ff ff ff 00 02 00 00 00"
    " ff ff ff ff 03 00 00 00 ff ff ff ff c8 af 00 00 ff ff ff ff 05 00 00 00 22 a5 45 c3 ec 5a a8 3c c9 96 01 00 00 00"
    " 02 00 00 00 75 a5 5d c3");
// Offset of the first entry's body length field. The loaded entry's Position equals it, and
// ImpossibleLengthsAndCounts plants bad body lengths here.
constexpr int OneEntryBodyOffset = 58;

// Writes data files field by field, for files with planted faults.
class FileBuilder {
public:
    // Four little-endian bytes, the form of every integer field in the file.
    FileBuilder &Int(qint32 Value)
    {
        char field[4];
        qToLittleEndian(Value, field);
        FBytes.append(field, 4);
        return *this;
    }
    // The length counts UTF-16 units (QString::size), not bytes; ScrambleString decides how many
    // bytes the text itself takes.
    FileBuilder &Str(const QString &S)
    {
        Int(static_cast<qint32>(S.size()));
        FBytes.append(ScrambleString(S));
        return *this;
    }
    // An entry record with the given attributes and dates.
    FileBuilder &Entry(const QString &Name, const QString &Theme, std::vector<qint32> Values,
                       const QString &Body, const QStringList &Documents)
    {
        // Record order: name, theme, the Values as given (colour, info, state, priority, rating,
        // in date, out date), body, document count, documents. How many Values there are is not
        // checked, so a test can plant any number.
        Str(Name).Str(Theme);
        for (const qint32 value : Values)
            Int(value);
        Str(Body).Int(static_cast<qint32>(Documents.size()));
        for (const QString &document : Documents)
            Str(document);
        return *this;
    }
    // The bytes so far.
    QByteArray Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};

class DataFile : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        List = std::make_unique<TThemeItems>();
        // Counts every change event of the list, so a test can check how many a load or an edit
        // raises.
        List->OnChange = [this](TObject *) { ++ListChanges; };
    }

    QString Path(const QString &Name) const { return Dir + Name; }

    // Plants Bytes as Name and loads it.
    bool Load(const QString &Name, const QByteArray &Bytes)
    {
        Plant(Path(Name), Bytes);
        // Returns what LoadFromFile returns; a damaged file throws instead (see FailedLoad).
        return List->LoadFromFile(Path(Name), &Themes, &Todos);
    }

    QByteArray Save(const QString &Name)
    {
        // Reads back what is on disk after the save; an exception from SaveToFile reaches the
        // test.
        List->SaveToFile(Path(Name), &Todos);
        return Contents(Path(Name));
    }

    TThemeItem &Item(int Index) { return *List->Items[Index]; }

    // A file of three entries under two themes, the second entry selected
    // under the filter "Arbeit".
    static QByteArray SampleFile()
    {
        // Header: magic, selected row 1, filter "Arbeit", 3 entries. The themes "Arbeit" and
        // "arbeit" differ only in case, and the third entry has every value at -1 and a
        // 3000-character body.
        return FileBuilder()
            .Int(DataFileMagic).Int(1).Str("Arbeit").Int(3)
            .Entry("Bericht", "Arbeit", {0x0000FF, 0, 1, 2, 3, 45000, 45010}, "{\\rtf1 Bericht}\r\n",
                   {"/home/u/a.txt", "/home/u/B.txt"})
            .Entry("Urlaub", "Privat", {0x00FF00, 4, 4, 0, 4, 44000, -1}, "", {})
            .Entry(QString::fromUtf8("Überstunden"), "arbeit", {-16777211, -1, -1, -1, -1, -1, -1},
                   QString(3000, u'ß'), {"/tmp"})
            .Bytes();
    }

    // Owns the entries and the working copy; resetting it deletes the working copy and the body
    // files.
    std::unique_ptr<TThemeItems> List;
    // Theme rows that a load fills, "Alle" first.
    TMemoryRowList Themes;
    // The entries visible under the current filter, with the selected one.
    TMemoryEntryRowList Todos;
    int ListChanges = 0;
};

TEST_F(DataFile, ANewDocumentSavesAsSixteenBytes)
{
    // A stale working copy is planted first, so the test sees New empty it.
    Plant(DataDir + "temp.bak", OneEntryFile);
    List->New(Path("a.thm"), &Themes, &Todos);
    EXPECT_EQ(Themes.Rows().ToStringList(), QStringList({"Alle"}));
    EXPECT_EQ(Themes.ItemIndex(), 0);
    EXPECT_EQ(Todos.Count(), 0);
    EXPECT_EQ(Contents(DataDir + "temp.bak"), QByteArray()) << "the working copy is emptied";
    EXPECT_EQ(Mode(DataDir + "temp.bak"), 0600);
    EXPECT_EQ(QDir(DataDir).entryList(QDir::Files), QStringList({"temp.bak"})) << "no temporary copy is left";
    // With no entries the file is four four-byte fields: magic, selected row, an empty filter (its
    // length only) and a count of 0.
    EXPECT_EQ(Save("a.thm"), EmptyFile);
}

TEST_F(DataFile, OneEntrySavesAsTheFixedBytes)
{
    auto item = std::make_unique<TThemeItem>();
    item->SetName("Ab");
    item->SetTheme(QString::fromUtf8("€"));
    item->SetColor(0xFFFFFF);
    item->SetInfo(2);
    item->SetPriority(3);
    item->SetInDate(45000);
    item->SetRichText("xyz");
    item->List.Add("/a");
    List->Items.Add(std::move(item));
    List->GetThemeTodos(Todos);
    Todos.SetItemIndex(0);
    const QByteArray bytes = Save("one.thm");
    EXPECT_EQ(bytes.toHex(' '), OneEntryFile.toHex(' '));
    // The body length field reads 5: "xyz" and its two-character line end.
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + OneEntryBodyOffset), 5);
}

TEST_F(DataFile, LoadingFillsTheEntriesAndTheLists)
{
    EXPECT_TRUE(Load("one.thm", OneEntryFile));
    ASSERT_EQ(List->Items.Count(), 1);
    const TThemeItem &item = Item(0);
    EXPECT_EQ(item.Name(), "Ab");
    EXPECT_EQ(item.Theme(), QString::fromUtf8("€"));
    EXPECT_EQ(item.Color(), 0xFFFFFF);
    EXPECT_EQ(item.Info(), 2);
    // Values the entry never got read back as -1, the value for none.
    EXPECT_EQ(item.State(), -1);
    EXPECT_EQ(item.Priority(), 3);
    EXPECT_EQ(item.Rating(), -1);
    EXPECT_EQ(item.InDate(), 45000);
    EXPECT_EQ(item.OutDate(), -1);
    // Position is the offset of the body's length field, 58 in this file.
    EXPECT_EQ(item.Position(), OneEntryBodyOffset);
    EXPECT_EQ(item.RichFile(), "");
    EXPECT_EQ(item.RichText(), "xyz\r\n");
    EXPECT_EQ(item.List.ToStringList(), QStringList({"/a"}));
    EXPECT_EQ(Themes.Rows().ToStringList(), QStringList({"Alle", QString::fromUtf8("€")}));
    EXPECT_EQ(Themes.ItemIndex(), 0);
    EXPECT_EQ(EntryNames(Todos), QStringList({"Ab"}));
    EXPECT_EQ(Todos.ItemIndex(), 0);
    // The working copy is the loaded file byte for byte and only its owner can read it.
    EXPECT_EQ(Contents(DataDir + "temp.bak"), OneEntryFile);
    EXPECT_EQ(Mode(DataDir + "temp.bak"), 0600);
    EXPECT_EQ(QDir(DataDir).entryList(QDir::Files), QStringList({"temp.bak"})) << "no temporary copy is left";
}

TEST_F(DataFile, TheWorkingCopyIsTheLoadedFileByteForByte)
{
    // Several megabytes, of no round size, with every byte value in the
    // bodies.
    FileBuilder builder;
    // Selected row -1, empty filter, 300 entries.
    builder.Int(DataFileMagic).Int(-1).Str("").Int(300);
    QString body(7001, Qt::Uninitialized);
    for (int i = 0; i < 300; ++i) {
        for (qsizetype j = 0; j < body.size(); ++j)
            body[j] = QChar(char16_t((i * 7919 + j * 31) & 0xFFFF));
        builder.Entry(QString("Eintrag %1").arg(i), "Thema", {0, 0, 0, 0, 0, 45000, -1}, body, {"/a"});
    }
    const QByteArray bytes = builder.Bytes();
    // Guards the size the test relies on: 300 bodies of 7001 characters each.
    ASSERT_GT(bytes.size(), 4 * 1024 * 1024);
    ASSERT_TRUE(Load("gross.thm", bytes));
    // Uses == inside EXPECT_TRUE, so a mismatch does not print megabytes.
    EXPECT_TRUE(Contents(DataDir + "temp.bak") == bytes);
    EXPECT_EQ(List->Items.Count(), 300);
    // The last body comes back in full, as many characters as were written.
    EXPECT_EQ(Item(299).RichText().size(), body.size());
}

TEST_F(DataFile, LoadingRestoresTheFilterAndTheSelectedEntry)
{
    EXPECT_TRUE(Load("rich.thm", SampleFile()));
    EXPECT_EQ(List->Theme(), "Arbeit");
    // "arbeit" joins the "Arbeit" row, since the rows do not tell case apart; "Alle" always comes
    // first.
    EXPECT_EQ(Themes.Rows().ToStringList(), QStringList({"Alle", "Arbeit", "Privat"}));
    EXPECT_EQ(Themes.ItemIndex(), 1);
    EXPECT_EQ(EntryNames(Todos), QStringList({QString::fromUtf8("Überstunden"), "Bericht"}))
        << "the undated entry comes first";
    EXPECT_EQ(Todos.ItemIndex(), 1);
    EXPECT_EQ(Item(2).RichText(), QString(3000, u'ß'));
    EXPECT_EQ(Item(2).Color(), -16777211) << "system colours are kept";
}

TEST_F(DataFile, ASelectedRowBeyondTheListSelectsNone)
{
    QByteArray bytes = SampleFile();
    // Offset 4 is the selected-row field right after the magic; 5 lies past the two visible
    // entries.
    qToLittleEndian<qint32>(5, bytes.data() + 4);
    EXPECT_TRUE(Load("rich.thm", bytes));
    EXPECT_EQ(Todos.Count(), 2);
    EXPECT_EQ(Todos.ItemIndex(), -1);
}

TEST_F(DataFile, LoadingRaisesNoEntryEventsAndGivesEntriesTheListsHandler)
{
    // Sets a different filter first, so that the load's switch to "Arbeit" counts as a change.
    List->SetTheme("Privat");
    ListChanges = 0;
    EXPECT_TRUE(Load("rich.thm", SampleFile()));
    EXPECT_EQ(ListChanges, 2) << "the new filter and the end of the load";
    ListChanges = 0;
    // Each loaded entry reports through the list's handler: one name change and one added document
    // make two list events.
    Item(0).SetName("Neu");
    Item(1).List.Add("/x");
    EXPECT_EQ(ListChanges, 2);
}

TEST_F(DataFile, EntriesShareTheListsHandler)
{
    // A handler that holds something, as the main window's does: copied into
    // every entry, a large file would hold as many copies.
    auto changes = std::make_shared<int>(0);
    // Counts only events sent by entries, not by the list itself.
    List->OnChange = [changes](TObject *Sender) {
        if (dynamic_cast<TThemeItem *>(Sender))
            ++*changes;
    };
    ASSERT_TRUE(Load("rich.thm", SampleFile()));
    // Entries made after the load, new and copied, must share the handler too.
    List->AddItem("Neu", "Arbeit", clWhite);
    List->CopyItem(Item(0), "Kopie", "Arbeit", clWhite);
    // A use count of 2 with five entries shows that no entry holds its own copy of the handler's
    // captured pointer.
    EXPECT_EQ(changes.use_count(), 2) << "the list and this test";
    *changes = 0;
    for (int i = 0; i < List->Items.Count(); ++i)
        Item(i).SetColor(0x123456);
    // Three loaded and two added entries, one colour change each: 5.
    EXPECT_EQ(*changes, 5);
}

TEST_F(DataFile, RoundTripsAreByteIdentical)
{
    // The empty, the one-entry and the sample file must each load and save back unchanged.
    for (const QByteArray &bytes : {EmptyFile, OneEntryFile, SampleFile()}) {
        ASSERT_TRUE(Load("in.thm", bytes));
        EXPECT_EQ(Save("out.thm").toHex(' '), bytes.toHex(' '));
        EXPECT_EQ(Contents(Path("out.pvb")), bytes) << "the backup is a copy of the file just written";
        // The data file and its backup are both owner-only.
        EXPECT_EQ(Mode(Path("out.thm")), 0600);
        EXPECT_EQ(Mode(Path("out.pvb")), 0600);
    }
}

// Entries of one theme share one string; documents of any kind, packed or
// too many to pack, read back and save byte for byte.
TEST_F(DataFile, ThemesAreSharedAndDocumentsRoundTrip)
{
    const std::vector<qint32> values = {0, -1, -1, -1, -1, 45000, -1};
    QStringList many;
    for (int i = 0; i < 70; ++i)
        many.append(QStringLiteral("/d%1").arg(i));
    // Text that needs UTF-16, down to a lone surrogate.
    const QStringList wide = {QStringLiteral("/Grüße"), QStringLiteral("/€"), QString(QChar(0xD800))};
    const QByteArray bytes = FileBuilder()
                                 .Int(DataFileMagic).Int(-1).Str("").Int(4)
                                 .Entry("a", "Arbeit", values, "", {"/a", "/b"})
                                 .Entry("b", "Privat", values, "", wide)
                                 .Entry("c", "Arbeit", values, "", many)
                                 .Entry("d", "arbeit", values, "", {})
                                 .Bytes();
    ASSERT_TRUE(Load("in.thm", bytes));
    // The same data pointer: equal themes share one string buffer, and "arbeit", which differs in
    // case, gets its own.
    EXPECT_EQ(Item(0).Theme().constData(), Item(2).Theme().constData());
    EXPECT_NE(Item(0).Theme().constData(), Item(3).Theme().constData());
    EXPECT_EQ(Item(0).List.ToStringList(), QStringList({"/a", "/b"}));
    EXPECT_EQ(Item(1).List.ToStringList(), wide);
    EXPECT_EQ(Item(2).List.ToStringList(), many);
    EXPECT_EQ(Item(3).List.Count(), 0);
    // The short lists of entries 0 and 1 are packed into one block; entry 2's 70 documents are the
    // case too many to pack.
    EXPECT_TRUE(Item(0).List.SharesBlockWith(Item(1).List));
    EXPECT_EQ(Save("out.thm").toHex(' '), bytes.toHex(' '));

    // Changing a shared theme or a packed list leaves the other entries' values as they were.
    Item(0).SetTheme(QStringLiteral("Neu"));
    Item(1).List.Delete(0);
    EXPECT_EQ(Item(2).Theme(), QStringLiteral("Arbeit"));
    EXPECT_EQ(Item(0).List.ToStringList(), QStringList({"/a", "/b"}));
    EXPECT_EQ(Item(1).List.ToStringList(), wide.mid(1));
}

// An empty document read after one that needs UTF-16 has no bytes at all to
// unscramble.
TEST_F(DataFile, AnEmptyDocumentAfterAWideOneRoundTrips)
{
    const std::vector<qint32> values = {0, -1, -1, -1, -1, 45000, -1};
    // The empty document lies between a UTF-16 one and a plain one, so its zero-length read
    // follows a wide read.
    const QStringList documents = {QStringLiteral("/€"), QString(), QStringLiteral("/a")};
    const QByteArray bytes = FileBuilder()
                                 .Int(DataFileMagic).Int(-1).Str("").Int(1)
                                 .Entry("a", "Arbeit", values, "", documents)
                                 .Bytes();
    ASSERT_TRUE(Load("in.thm", bytes));
    EXPECT_EQ(Item(0).List.ToStringList(), documents);
    EXPECT_EQ(Save("out.thm").toHex(' '), bytes.toHex(' '));
}

// Names are kept as read until assigned: they read back exactly, an equal
// name changes nothing, a new one replaces the name for good, and each name
// outlives the entries whose names lie beside it.
TEST_F(DataFile, NamesReadBackAndChangeLikeAssignedOnes)
{
    const std::vector<qint32> values = {0, -1, -1, -1, -1, 45000, -1};
    // An empty name, a 5000-character name and a lone surrogate are among the names.
    const QStringList names = {QStringLiteral("Bericht"), QStringLiteral("Grüße"), QStringLiteral("€ und ∑"),
                               QString(), QString(5000, u'ÿ'), QString(QChar(0xD800))};
    FileBuilder file;
    file.Int(DataFileMagic).Int(-1).Str("").Int(static_cast<qint32>(names.size()));
    for (const QString &name : names)
        file.Entry(name, "Arbeit", values, "", {"/a"});
    const QByteArray bytes = file.Bytes();
    ASSERT_TRUE(Load("in.thm", bytes));
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(Item(i).Name(), names[i]) << i;

    int changes = 0;
    Item(0).OnChange = [&changes](TObject *) { ++changes; };
    Item(0).SetName(names[0]);
    EXPECT_EQ(changes, 0);
    Item(0).SetName(QStringLiteral("Neu"));
    // A second identical assignment raises nothing, so changes stays at 1.
    Item(0).SetName(QStringLiteral("Neu"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Item(0).Name(), QStringLiteral("Neu"));
    // Editing the document list must not disturb the replaced name.
    Item(0).List.Add(QStringLiteral("/b"));
    EXPECT_EQ(Item(0).Name(), QStringLiteral("Neu"));

    // Deleting index 0 four times leaves names[4] and names[5]; deleting index 1 then leaves only
    // the 5000-character name, whose neighbours in the file are gone.
    for (int i = 0; i < 4; ++i)
        List->Items.Delete(0);
    List->Items.Delete(1);
    ASSERT_EQ(List->Items.Count(), 1);
    EXPECT_EQ(Item(0).Name(), names[4]);
    EXPECT_EQ(Item(0).List.ToStringList(), QStringList{QStringLiteral("/a")});
}

TEST_F(DataFile, SavingOverTheLoadedFileTakesChangedBodiesFromTheirFiles)
{
    ASSERT_TRUE(Load("rich.thm", SampleFile()));
    // The changed body moves to a body file of its own, readable by its owner only.
    Item(1).SetRichText("neu");
    EXPECT_EQ(Mode(Item(1).RichFile()), 0600);
    // Saving over the loaded file takes the unchanged bodies from the working copy and the changed
    // one from its file.
    Save("rich.thm");
    EXPECT_EQ(Contents(DataDir + "temp.bak"), SampleFile()) << "the save leaves the working copy alone";
    // After the save, Position points into the new file: the offset of the scrambled body minus
    // its four-byte length field.
    EXPECT_EQ(Item(0).Position(), SampleFile().indexOf(ScrambleString("{\\rtf1 Bericht}\r\n")) - 4);

    // The reload shows all three bodies in place, the edited one with its line end added.
    ASSERT_TRUE(List->LoadFromFile(Path("rich.thm"), &Themes, &Todos));
    EXPECT_EQ(Item(0).RichText(), "{\\rtf1 Bericht}\r\n");
    EXPECT_EQ(Item(1).RichText(), "neu\r\n");
    EXPECT_EQ(Item(2).RichText(), QString(3000, u'ß'));
}

TEST_F(DataFile, EntriesInAnotherOrderTakeTheirOwnBodies)
{
    ASSERT_TRUE(Load("rich.thm", SampleFile()));
    // From Bericht, Urlaub, Überstunden: the first move gives Überstunden, Bericht, Urlaub; the
    // second gives Überstunden, Urlaub, Bericht.
    List->Items.Move(2, 0);
    List->Items.Move(2, 1);
    Save("moved.thm");
    ASSERT_TRUE(List->LoadFromFile(Path("moved.thm"), &Themes, &Todos));
    EXPECT_EQ(Item(0).Name(), QString::fromUtf8("Überstunden"));
    EXPECT_EQ(Item(0).RichText(), QString(3000, u'ß'));
    EXPECT_EQ(Item(1).RichText(), "");
    EXPECT_EQ(Item(2).RichText(), "{\\rtf1 Bericht}\r\n");
}

TEST_F(DataFile, SearchResultsAreSavedAsAllThemesWithoutSelection)
{
    ASSERT_TRUE(Load("rich.thm", SampleFile()));
    List->SetTheme(SearchResultTheme);
    Todos.SetEntries({&Item(0), &Item(1), &Item(2)});
    Todos.SetItemIndex(1);
    const QByteArray bytes = Save("found.thm");
    // These twelve bytes match the start of EmptyFile: the same magic, selected row and filter as
    // a new document.
    EXPECT_EQ(bytes.left(12), FromHex("24 5d 07 00 ff ff ff ff 00 00 00 00"));
    ASSERT_TRUE(List->LoadFromFile(Path("found.thm"), &Themes, &Todos));
    EXPECT_EQ(List->Theme(), "");
    EXPECT_EQ(Themes.ItemIndex(), 0);
    EXPECT_EQ(Todos.Count(), 3);
}

TEST_F(DataFile, ValuesOutsideTheirTablesLoadAsNone)
{
    struct Case {
        std::vector<qint32> Values;  // colour, info, state, priority, rating, in, out
        std::vector<qint32> Expected;
    };
    // Dates from -693593 to 2958465 are kept, so -2 stays; one beyond either end loads as -1, as
    // do table indexes below 0 or past the last entry. The colour is kept whatever it is.
    const std::vector<Case> cases = {
        {{0, 4, 4, 3, 4, -693593, 2958465}, {0, 4, 4, 3, 4, -693593, 2958465}},
        {{0, 5, 5, 4, 5, -693594, 2958466}, {0, -1, -1, -1, -1, -1, -1}},
        {{0, -2, -7, 100, INT32_MIN, INT32_MAX, -2}, {0, -1, -1, -1, -1, -1, -2}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(Load("values.thm", FileBuilder().Int(DataFileMagic).Int(-1).Str("").Int(1)
                                              .Entry("x", "t", c.Values, "", {}).Bytes()));
        const TThemeItem &item = Item(0);
        EXPECT_EQ(std::vector<qint32>({item.Color(), item.Info(), item.State(), item.Priority(), item.Rating(),
                                       item.InDate(), item.OutDate()}),
                  c.Expected);
    }
}

TEST_F(DataFile, AMissingFileRemovesTheEntriesOnly)
{
    ASSERT_TRUE(Load("rich.thm", SampleFile()));
    ListChanges = 0;
    // A missing file gives false rather than an exception, clears the entries and raises no change
    // event.
    EXPECT_FALSE(List->LoadFromFile(Path("missing.thm"), &Themes, &Todos));
    EXPECT_EQ(List->Items.Count(), 0);
    EXPECT_EQ(Todos.Count(), 2) << "the lists are not touched";
    EXPECT_EQ(ListChanges, 0);
}

// A load that fails must leave everything as the last good load left it.
class FailedLoad : public DataFile {
protected:
    // A loaded sample with one changed body and a changed selection, both of which must survive a
    // failed load.
    void SetUp() override
    {
        DataFile::SetUp();
        ASSERT_TRUE(Load("good.thm", SampleFile()));
        Item(1).SetRichText("geändert");
        Todos.SetItemIndex(0);
    }

    void ExpectUnchanged(const std::string &What)
    {
        SCOPED_TRACE(What);
        ASSERT_EQ(List->Items.Count(), 3);
        EXPECT_EQ(Item(0).Name(), "Bericht");
        EXPECT_EQ(Item(0).RichText(), "{\\rtf1 Bericht}\r\n") << "the working copy is kept";
        EXPECT_EQ(Item(1).RichText(), QString::fromUtf8("geändert\r\n")) << "the body files are kept";
        EXPECT_EQ(List->Theme(), "Arbeit");
        EXPECT_EQ(Todos.ItemIndex(), 0);
        EXPECT_EQ(Todos.Count(), 2);
        EXPECT_EQ(Contents(DataDir + "temp.bak"), SampleFile());
        // Two files: the working copy and the changed body's file.
        EXPECT_EQ(QDir(DataDir).entryList(QDir::Files).size(), 2) << "no temporary copy is left";
    }

    // Loading Bytes fails with EReadError naming the file.
    void ExpectDamaged(const QByteArray &Bytes, const std::string &What)
    {
        Plant(Path("bad.thm"), Bytes);
        ListChanges = 0;
        try {
            // Any exception other than EReadError escapes and fails the test.
            List->LoadFromFile(Path("bad.thm"), &Themes, &Todos);
            ADD_FAILURE() << What << ": loaded";
        } catch (const EReadError &e) {
            EXPECT_TRUE(e.Message().contains(Path("bad.thm"))) << What << ": " << e.what();
        }
        EXPECT_EQ(ListChanges, 0);
        ExpectUnchanged(What);
    }
};

TEST_F(FailedLoad, AFileCutAtAnyOffset)
{
    // Every prefix shorter than the whole file, the empty one included, must count as damaged.
    for (int size = 0; size < OneEntryFile.size(); ++size)
        ExpectDamaged(OneEntryFile.left(size), "cut at " + std::to_string(size));
    // The long body of the sample's last entry is cut at a few places only.
    const QByteArray sample = SampleFile();
    const qsizetype body = sample.indexOf(ScrambleString(QString(3000, u'ß')));
    // The step is one byte, except inside the long body, from its start up to 5990 bytes on, where
    // it jumps 997 bytes.
    for (qsizetype size = 0; size < sample.size(); size += (size > body && size < body + 5990) ? 997 : 1)
        ExpectDamaged(sample.left(size), "sample cut at " + std::to_string(size));
}

TEST_F(FailedLoad, AWrongMagicNumber)
{
    QByteArray bytes = OneEntryFile;
    // Changing only the first byte of the magic is enough to have the file refused.
    bytes[0] = 0x25;
    ExpectDamaged(bytes, "magic");
    // Loads again only to read the message; ExpectDamaged has already checked that the load
    // throws.
    try {
        List->LoadFromFile(Path("bad.thm"), &Themes, &Todos);
    } catch (const EReadError &e) {
        EXPECT_TRUE(e.Message().contains("keine Plenvo-Datendatei")) << e.what();
    }
}

TEST_F(FailedLoad, ImpossibleLengthsAndCounts)
{
    // A copy of the one-entry file with Value written at Offset.
    const auto planted = [](int Offset, qint32 Value) {
        QByteArray bytes = OneEntryFile;
        qToLittleEndian(Value, bytes.data() + Offset);
        return bytes;
    };
    // Each field gets values far too large, negative, or only a little off, such as an entry count
    // of 2 where one entry follows or a body length of 13 where 5 is stored.
    const struct {
        const char *What;
        int Offset;
        qint32 Value;
    } cases[] = {
        {"filter length", 8, 0x7FFFFFFF}, {"filter length", 8, -1},   {"entry count", 12, 0x7FFFFFFF},
        {"entry count", 12, 2},           {"entry count", 12, -1},    {"name length", 16, 0x40000000},
        {"name length", 16, INT32_MIN},   {"theme length", 24, 1000}, {"body length", 58, 0x7FFFFFFF},
        {"body length", 58, 13},          {"body length", 58, -5},    {"document count", 72, 0x7FFFFFFF},
        {"document count", 72, 2},        {"document length", 76, 3}, {"document length", 76, -1},
    };
    for (const auto &c : cases)
        ExpectDamaged(planted(c.Offset, c.Value), std::string(c.What) + " " + std::to_string(c.Value));
}

TEST_F(FailedLoad, BytesAfterTheLastRecord)
{
    QByteArray countTooSmall = SampleFile();
    qToLittleEndian(qint32(1), countTooSmall.data() + SampleFile().indexOf(ScrambleString("Arbeit")) + 12);
    QByteArray noEntriesCounted = OneEntryFile;
    qToLittleEndian(qint32(0), noEntriesCounted.data() + 12);
    const struct {
        const char *What;
        QByteArray Bytes;
    } cases[] = {
        {"count 1 of 3 entries", countTooSmall},
        {"count 0 of 1 entry", noEntriesCounted},
        {"one byte more", OneEntryFile + '\0'},
        {"an empty file with a trailing field", EmptyFile + QByteArray(4, '\0')},
    };
    // Each case must fail as damaged, not load the leading records and stop.
    for (const auto &c : cases) {
        ExpectDamaged(c.Bytes, c.What);
        try {
            List->LoadFromFile(Path("bad.thm"), &Themes, &Todos);
        } catch (const EReadError &e) {
            EXPECT_TRUE(e.Message().contains("beschädigt")) << c.What << ": " << e.what();
        }
    }
}

TEST_F(FailedLoad, AWorkingCopyThatCannotBeWritten)
{
    Plant(Path("other.thm"), OneEntryFile);
    try {
        // While Full lives, the load must fail with an EInOutError about the working copy.
        TFullDisk full;
        List->LoadFromFile(Path("other.thm"), &Themes, &Todos);
        ADD_FAILURE() << "loaded";
    } catch (const EInOutError &e) {
        EXPECT_TRUE(e.Message().contains("Arbeitskopie")) << e.what();
    }
    ExpectUnchanged("full disk");
}

// A folder, a pipe nobody writes to and a device that gives bytes without
// end are refused at once: nothing is waited on, nothing is copied.
TEST_F(FailedLoad, AFileThatCannotBeRead)
{
    QDir().mkpath(Path("folder.thm"));
    // A FIFO with no writer, which a plain open for reading would wait on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.thm")).constData(), 0600), 0);
    // /dev/zero never ends, so copying it would never finish.
    for (const QString &file : {Path("folder.thm"), Path("pipe.thm"), QStringLiteral("/dev/zero")}) {
        try {
            List->LoadFromFile(file, &Themes, &Todos);
            ADD_FAILURE() << "loaded " << file.toStdString();
        } catch (const EInOutError &e) {
            EXPECT_TRUE(e.Message().contains("keine gewöhnliche Datei")) << e.what();
        }
        ExpectUnchanged(file.toStdString());
        EXPECT_EQ(QDir(DataDir).entryList(QDir::Files).size(), 2) << "no temporary copy is left";
    }
}

// The copy is made while the file is read; what was read counts only when
// the file stayed as it was copied.
TEST_F(DataFile, TheWorkingCopyTellsWhetherTheFileReadIsTheOneCopied)
{
    const struct {
        const char *What;
        std::function<void(const QString &)> Change;
        bool Same;
    } cases[] = {
        {"unchanged", [](const QString &) {}, true},
        {"replaced by a file of the same bytes",
         [](const QString &Fn) {
             Plant(Fn + ".new", OneEntryFile);
             QFile::remove(Fn);
             QFile::rename(Fn + ".new", Fn);
         },
         false},
        {"written to",
         [](const QString &Fn) {
             QFile file(Fn);
             file.open(QIODevice::Append);
             file.write("x");
         },
         false},
    };
    for (const auto &c : cases) {
        const QString fn = Path("copied.thm");
        Plant(fn, OneEntryFile);
        // Change acts between making the candidate and Finish.
        TWorkingCopyCandidate copy(fn);
        c.Change(fn);
        copy.Finish();
        QFile read(fn);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        // CopiedFrom compares the copy with a new handle on the file now at that name; a file with
        // a new node, or one written to, no longer matches.
        EXPECT_EQ(copy.CopiedFrom(read), c.Same) << c.What;
        EXPECT_TRUE(copy.File().readAll().startsWith(OneEntryFile)) << c.What << ": the copy holds the file opened";
    }
}

// Everything that reading a data file gives, as text.
std::string Describe(const TDataFileContents &Contents)
{
    // A header line, then one line per entry with every field, so two reads compare as one string.
    std::ostringstream text;
    text << "row " << Contents.SelectedRow << " filter " << Contents.Filter.toStdString() << "\n";
    for (int i = 0; i < Contents.Items.Count(); ++i) {
        const TThemeItem &item = *Contents.Items[i];
        text << item.Name().toStdString() << " | " << item.Theme().toStdString() << " | " << item.Color() << ' '
             << item.Info() << ' ' << item.State() << ' ' << item.Priority() << ' ' << item.Rating() << ' '
             << item.InDate() << ' ' << item.OutDate() << " | body at " << item.Position() << " |";
        for (int j = 0; j < item.List.Count(); ++j)
            text << ' ' << item.List.Strings(j).toStdString();
        text << "\n";
    }
    return text.str();
}

// What reading Bytes with blocks of BlockSize bytes gives: the contents, or
// the error's message.
std::string ReadInBlocks(const QByteArray &Bytes, qsizetype BlockSize)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    // Reads from memory in blocks of BlockSize bytes.
    TDataReader reader(buffer, QStringLiteral("/d/x.thm"), BlockSize);
    try {
        // An error turns into its message, so two reads of a cut file are equal only when both
        // fail with the same message.
        return Describe(ReadDataFile(reader));
    } catch (const Exception &e) {
        return e.Message().toStdString();
    }
}

// Fields that stand across the ends of the reader's blocks are read as those
// within one block: small blocks give what one large block gives, for sound
// files and for files cut at any byte.
TEST(DataFileBlocks, SmallBlocksReadAsOneLargeBlock)
{
    const std::vector<qint32> values = {0x00FF00, 1, 2, 3, 4, 45000, 45001};
    QStringList documents;
    for (int i = 0; i < 70; ++i)
        documents.append(QStringLiteral("/dokumente/%1.txt").arg(i));
    const QString wide = QString::fromUtf8("Grüße 😀 €");
    // Fields meant to cross block ends: empty strings, strings of 300 and 2000 characters, a
    // 5000-character body, 70 documents, text outside the BMP and Latin-1 text.
    const QByteArray edgeFile =
        FileBuilder()
            .Int(DataFileMagic).Int(2).Str(QString(300, u'T')).Int(6)
            .Entry("", "", {-1, -1, -1, -1, -1, -1, -1}, "", {})
            .Entry(wide, wide, values, QString(5000, QChar(0x20AC)), {"/a", wide, QString::fromLatin1("/latin1 \xE9\xFF")})
            .Entry(QString(2000, u'n'), QString(300, u'T'), values, "x", documents)
            .Entry("klein", "t", values, "{\\rtf1}", {"", QString(1000, u'd')})
            .Entry("gross", "T", values, "", {QString(41, QChar(0xFF00)), "/b"})
            .Entry(wide, wide, values, wide, {wide})
            .Bytes();
    for (const QByteArray &file : {EmptyFile, OneEntryFile, edgeFile}) {
        const std::string whole = ReadInBlocks(file, TDataReader::DefaultBlockSize);
        // The whole read must succeed before reads in other block sizes are compared with it.
        ASSERT_TRUE(whole.find("beschädigt") == std::string::npos) << whole;
        // Blocks smaller than one integer field, equal to one, of odd sizes, and larger than most
        // fields.
        for (const qsizetype block : {1, 2, 3, 4, 5, 7, 8, 13, 64, 1000}) {
            SCOPED_TRACE("blocks of " + std::to_string(block));
            EXPECT_EQ(ReadInBlocks(file, block), whole);
            // A cut file is compared with the default-block read of the same cut; the large file
            // is cut only every 31 bytes, which keeps the run short.
            for (qsizetype size = 0; size < file.size(); size += (file == edgeFile ? 31 : 1))
                EXPECT_EQ(ReadInBlocks(file.left(size), block),
                          ReadInBlocks(file.left(size), TDataReader::DefaultBlockSize))
                    << "cut at " << size;
        }
    }
}

// A save that fails must leave the data file and its backup as they were.
class FailedSave : public DataFile {
protected:
    // Saving once makes good.pvb hold the sample too; the unsaved name change is what every
    // failing save tries to write.
    void SetUp() override
    {
        DataFile::SetUp();
        ASSERT_TRUE(Load("good.thm", SampleFile()));
        Save("good.thm");
        Item(0).SetName("geändert");
    }

    void ExpectSaveFails(const std::string &What)
    {
        SCOPED_TRACE(What);
        EXPECT_THROW(List->SaveToFile(Path("good.thm"), &Todos), EInOutError);
        EXPECT_EQ(Contents(Path("good.thm")), SampleFile());
        EXPECT_EQ(Contents(Path("good.pvb")), SampleFile());
        EXPECT_EQ(QDir(Dir).entryList(QDir::Files), QStringList({"good.pvb", "good.thm"}))
            << "no temporary file is left";
    }
};

TEST_F(FailedSave, WhenTheWorkingCopyHasGone)
{
    // Unchanged bodies are read from the working copy at save time, so without it there is nothing
    // to take them from.
    QFile::remove(DataDir + "temp.bak");
    ExpectSaveFails("working copy deleted");
}

TEST_F(FailedSave, WhenTheWorkingCopyIsTooShort)
{
    // 100 bytes short, so bodies that lie past its end cannot be read.
    Plant(DataDir + "temp.bak", SampleFile().left(SampleFile().size() - 100));
    ExpectSaveFails("working copy cut");
}

TEST_F(FailedSave, WhenABodyFileHasGone)
{
    // A changed body is read from its own file at save time; once that file is gone, the save must
    // stop.
    Item(2).SetRichText("neu");
    QFile::remove(Item(2).RichFile());
    ExpectSaveFails("body file deleted");
}

TEST_F(FailedSave, WhenTheBackupCannotBeWritten)
{
    QFile::remove(Path("good.pvb"));
    // A folder where the backup goes cannot be replaced by a file.
    QDir().mkpath(Path("good.pvb"));
    EXPECT_THROW(List->SaveToFile(Path("good.thm"), &Todos), EInOutError);
    EXPECT_EQ(Contents(Path("good.thm")), SampleFile());
}

TEST_F(FailedSave, WhenTheFileIsAFolder)
{
    // The save must fail on a folder and leave no backup beside it.
    QDir().mkpath(Path("folder.thm"));
    EXPECT_THROW(List->SaveToFile(Path("folder.thm"), &Todos), EInOutError);
    EXPECT_EQ(Contents(Path("good.thm")), SampleFile());
    EXPECT_FALSE(QFileInfo::exists(Path("folder.pvb")));
}

// A small file fits in the buffer of the file that replaces it; a full disk
// is then seen only when that buffer is written out.
TEST_F(FailedSave, WhenTheDiskIsFull)
{
    TFullDisk Full;
    ExpectSaveFails("full disk");
    // A copy written during the failure must leave no partial file behind.
    EXPECT_THROW(List->SaveCopyToFile(Path("kopie.thm"), &Todos), EInOutError);
    EXPECT_FALSE(QFileInfo::exists(Path("kopie.thm")));
}

TEST_F(FailedSave, AnEntryWithoutBodyIsNoFault)
{
    // An entry never loaded and never given a body has nothing to copy.
    List->Items.Add(std::make_unique<TThemeItem>());
    EXPECT_NO_THROW(List->SaveToFile(Path("more.thm"), &Todos));
}

// One way another program may change the file between this session's saves; Kept tells whether a
// copy under a new name is expected.
struct TReplaceCase {
    const char *Name;
    // Puts Bytes in the place of FileName as another program does.
    std::function<void(const QString &FileName, const QByteArray &Bytes)> Replace;
    bool Kept;
};

// A save over the loaded file that another program replaced or changed
// meanwhile keeps that program's file under a new name; its backup then
// holds this session's entries, as the data file does.
TEST_F(DataFile, AFileReplacedByAnotherProgramIsKeptBesideIt)
{
    const QByteArray Theirs = FileBuilder()
                                  .Int(DataFileMagic).Int(0).Str("").Int(1)
                                  .Entry("Fremd", "Andere", {0x0000FF, 0, 0, 0, 0, 45000, -1}, "", {})
                                  .Bytes();
    const TReplaceCase Cases[] = {
        {"renamed over it",
         [](const QString &FileName, const QByteArray &Bytes) {
             Plant(FileName + ".neu", Bytes);
             ASSERT_EQ(std::rename(QFile::encodeName(FileName + ".neu").constData(),
                                   QFile::encodeName(FileName).constData()),
                       0);
         },
         true},
        {"written in place",
         [](const QString &FileName, const QByteArray &Bytes) {
             QFile File(FileName);
             ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
             File.write(Bytes);
         },
         true},
        {"deleted", [](const QString &FileName, const QByteArray &) { QFile::remove(FileName); }, false},
    };
    for (const TReplaceCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Each case starts from empty folders, so files kept by the case before do not move the
        // numbering.
        ASSERT_TRUE(QDir(Dir).removeRecursively() && QDir().mkpath(DataDir));
        ASSERT_TRUE(Load("todo.thm", SampleFile()));
        QStringList Kept;
        // Records each report as "data file > kept file".
        List->OnReplacedFileKept = [&Kept](const TKeptFiles &Files) { Kept << Files.FileName + " > " + Files.Kept; };
        // The first save makes the file this session's own; the second shows that an ordinary save
        // keeps nothing.
        Save("todo.thm");
        Item(0).SetName("eigene Änderung");
        const QByteArray Ours = Save("todo.thm");
        EXPECT_EQ(Kept, QStringList()) << "its own saves keep nothing";

        // The second replacement must get the next free name, numbered 2.
        for (const QString &Name : {QStringLiteral("todo (extern geändert).thm"),
                                    QStringLiteral("todo (extern geändert 2).thm")}) {
            Case.Replace(Path("todo.thm"), Theirs);
            // This session's bytes are still written, the same as before the replacement.
            EXPECT_EQ(Save("todo.thm"), Ours);
            EXPECT_EQ(Contents(Path("todo.pvb")), Ours);
            if (Case.Kept) {
                EXPECT_EQ(Kept, QStringList({Path("todo.thm") + " > " + Path(Name)}));
                EXPECT_EQ(Contents(Path(Name)), Theirs);
            } else {
                EXPECT_EQ(Kept, QStringList());
            }
            Kept.clear();
        }
        // With a kept file: data file, backup and the two kept files; after a deletion: data file
        // and backup only.
        EXPECT_EQ(QDir(Dir).entryList(QDir::Files).size(), Case.Kept ? 4 : 2);
    }
}

// A save that fails after it has moved another program's file aside puts
// that file back under its own name.
TEST_F(DataFile, AReplacedFileStaysInPlaceWhenTheSaveFails)
{
    ASSERT_TRUE(Load("todo.thm", SampleFile()));
    Save("todo.thm");
    const QByteArray Theirs = SampleFile() + "x";
    // The file on disk now differs from what this session last saved, so the save would move it
    // aside.
    Plant(Path("todo.thm"), Theirs);
    {
        TFullDisk Full;
        EXPECT_THROW(List->SaveToFile(Path("todo.thm"), &Todos), EInOutError);
    }
    EXPECT_EQ(Contents(Path("todo.thm")), Theirs);
    EXPECT_FALSE(QFileInfo::exists(Path("todo (extern geändert).thm")));
}

TEST_F(DataFile, ACopyIsWrittenWithoutBackupAndLeavesTheOpenFileAsItWas)
{
    ASSERT_TRUE(Load("todo.thm", SampleFile()));
    // The copy holds the loaded contents, gets no backup, and does not become the session's file.
    List->SaveCopyToFile(Path("kopie.thm"), &Todos);
    EXPECT_EQ(Contents(Path("kopie.thm")), SampleFile());
    EXPECT_FALSE(QFileInfo::exists(Path("kopie.pvb")));
    bool Kept = false;
    List->OnReplacedFileKept = [&Kept](const TKeptFiles &) { Kept = true; };
    // A save of the open file still finds it as last saved, so nothing is kept.
    Save("todo.thm");
    EXPECT_FALSE(Kept);
}

TEST_F(DataFile, TheWorkingCopyGoesWithTheList)
{
    ASSERT_TRUE(Load("rich.thm", SampleFile()));
    Item(0).SetRichText("x");
    // Destroying the list removes the working copy and the body file that SetRichText made.
    List.reset();
    EXPECT_EQ(QDir(DataDir).entryList(QDir::Files), QStringList()) << "working copy and body files are deleted";
}

TEST_F(DataFile, NewForgetsTheEntriesAndTheFilter)
{
    ASSERT_TRUE(Load("rich.thm", SampleFile()));
    ListChanges = 0;
    // One change event; the working copy is emptied rather than deleted.
    List->New(Path("neu.thm"), &Themes, &Todos);
    EXPECT_EQ(List->Items.Count(), 0);
    EXPECT_EQ(List->Theme(), "");
    EXPECT_EQ(ListChanges, 1);
    EXPECT_EQ(Themes.Rows().ToStringList(), QStringList({"Alle"}));
    EXPECT_EQ(Contents(DataDir + "temp.bak"), QByteArray());
    EXPECT_EQ(Mode(DataDir + "temp.bak"), 0600);
}

}  // namespace
