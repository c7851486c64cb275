/*
 * Tests one TThemeItem: its default values, setters that fire OnChange only for a new value, the
 * document list whose edits count as changes, and the body text. The body is written to the
 * entry's own file in DataDir or, while Position is set and no own file exists, read from the
 * temp.bak working copy. The fixture hooks OnChange in SetUp so each test can count the changes of
 * Item. Tests that need a folder that cannot be written move DataDir away and put it back. A last
 * test reserves room for entries and checks that entries made and destroyed in between keep their
 * values and get distinct addresses.
 */
#include "data/ScrambledString.h"
#include "data/ThemeItems.h"

#include "DataTestSupport.h"
#include "data/BodyStorage.h"
#include "platform/core/Exceptions.h"

#include <QDate>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace DataTest;

class ThemeItem : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        // Each event must come from Item itself; counting them lets tests expect one event per new
        // value and none after a failed write.
        Item.OnChange = [this](TObject *Sender) {
            EXPECT_EQ(Sender, &Item);
            ++Changes;
        };
    }

    TThemeItem Item;
    int Changes = 0;
};

TEST_F(ThemeItem, StartsEmptyDatedToday)
{
    // A local item without the fixture's handler, so nothing is counted here.
    const TThemeItem item;
    EXPECT_EQ(item.Name(), "");
    EXPECT_EQ(item.Theme(), "");
    // White is the default colour, and each field that stands for "unset" holds -1.
    EXPECT_EQ(item.Color(), 0xFFFFFF);
    for (const int value : {item.Info(), item.State(), item.Priority(), item.Rating(), item.OutDate()})
        EXPECT_EQ(value, -1);
    // InDate is a day count from the base date used here, so adding it must give today: a new
    // entry is dated when it is made.
    EXPECT_EQ(QDate(1899, 12, 30).addDays(item.InDate()), QDate::currentDate());
    EXPECT_EQ(item.Position(), -1);
    EXPECT_EQ(item.RichFile(), "");
    EXPECT_EQ(item.Flags(), 0);
    EXPECT_EQ(item.RichText(), "");
}

TEST_F(ThemeItem, EverySetterRaisesOneEventForANewValueOnly)
{
    // Each setter is called twice with the same value: the first call changes the field and fires
    // once, and the second finds it equal and stays silent, so Changes ends at 1.
    const std::vector<std::function<void()>> setters = {
        [&] { Item.SetName("n"); },   [&] { Item.SetTheme("t"); },     [&] { Item.SetColor(0x123456); },
        [&] { Item.SetInfo(2); },     [&] { Item.SetState(3); },       [&] { Item.SetPriority(1); },
        [&] { Item.SetRating(0); },   [&] { Item.SetInDate(45000); },  [&] { Item.SetOutDate(45001); },
    };
    for (std::size_t i = 0; i < setters.size(); ++i) {
        // Reset for each setter, so an extra event from one setter is not hidden by another.
        Changes = 0;
        setters[i]();
        setters[i]();
        EXPECT_EQ(Changes, 1) << "setter " << i;
    }
}

TEST_F(ThemeItem, ANewOutgoingDateClearsTheAlarmFlag)
{
    // The flag is set after the first date; 45000 again keeps flag 1, and only the differing 45001
    // clears it to 0.
    Item.SetOutDate(45000);
    Item.SetFlags(1);
    Item.SetOutDate(45000);
    EXPECT_EQ(Item.Flags(), 1) << "an equal date keeps the flag";
    Item.SetOutDate(45001);
    EXPECT_EQ(Item.Flags(), 0);
}

TEST_F(ThemeItem, EveryDocumentListChangeIsAChangeOfTheEntry)
{
    // Two adds, a move, a delete and a clear give five changes, one for each list operation.
    Item.List.Add("/home/a");
    Item.List.Add("/home/A");
    Item.List.Move(0, 1);
    Item.List.Delete(0);
    Item.List.Clear();
    EXPECT_EQ(Changes, 5);
    Item.List.Add("/Home/a");
    EXPECT_EQ(Item.List.IndexOf("/home/a"), -1) << "paths compare case-sensitively";
}

TEST_F(ThemeItem, TheBodyGoesToABodyFileAndEveryAssignmentIsAChange)
{
    // A set Position marks a body held in the working copy; assigning a text resets it to -1 and
    // moves the body into the entry's own file.
    Item.SetPosition(4);
    Item.SetRichText("{\\rtf1 x}");
    // The same text again still counts as a change, unlike the field setters, so Changes is 2.
    Item.SetRichText("{\\rtf1 x}");
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Item.Position(), -1);
    const QString file = Item.RichFile();
    // The body file sits directly in DataDir; DataDir ends with a slash, hence the one added to
    // the path.
    EXPECT_EQ(QFileInfo(file).path() + "/", DataDir);
    // Reading back gives the stored text with a CRLF line end appended.
    EXPECT_EQ(Item.RichText(), "{\\rtf1 x}\r\n");
    Item.SetRichText("zwei");
    EXPECT_EQ(Item.RichFile(), file) << "one body file per entry";
    EXPECT_EQ(Item.RichText(), "zwei\r\n");
    // A second assignment reuses the same file, so only one file is left in the folder.
    EXPECT_EQ(QDir(DataDir).entryList(QDir::Files).size(), 1);
}

TEST_F(ThemeItem, ABodyThatCannotBeWrittenLeavesTheEntryAsItWas)
{
    // Plants a working copy holding the scrambled body "alter" behind a fixed header, which the
    // entry at Position 4 reads.
    Plant(DataDir + "temp.bak", FromHex("24 5d 07 00 05 00 00 00") + ScrambleString("alter"));
    Item.SetPosition(4);
    // A DataDir that does not exist makes writing the body file fail with EOSError.
    DataDir = Dir + "missing/";
    EXPECT_THROW(Item.SetRichText("neu"), EOSError);
    DataDir = Dir + "data/";
    // The failed write leaves Position, RichFile and the change count as they were, and the old
    // body stays readable from the working copy.
    EXPECT_EQ(Item.Position(), 4);
    EXPECT_EQ(Item.RichFile(), "");
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Item.RichText(), "alter");
}

TEST_F(ThemeItem, ABodyReadFromTheWorkingCopyIsReadAnewEachTime)
{
    Plant(DataDir + "temp.bak", FromHex("24 5d 07 00 05 00 00 00") + ScrambleString("alter"));
    Item.SetPosition(4);
    EXPECT_EQ(Item.RichText(), "alter");
    // The first read is not cached: with the working copy removed, the next read finds no file and
    // gives an empty text.
    QFile::remove(DataDir + "temp.bak");
    EXPECT_EQ(Item.RichText(), "") << "a missing working copy reads as empty";
}

TEST_F(ThemeItem, DestroyingAnEntryDeletesItsBodyFileOnly)
{
    QString file;
    {
        // An entry that wrote its own body file deletes that file when it is destroyed.
        TThemeItem changed;
        changed.SetRichText("x");
        file = changed.RichFile();
        EXPECT_TRUE(QFileInfo::exists(file));
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    // A working copy with an empty body; an entry that only points into it must leave the file in
    // place when destroyed.
    Plant(DataDir + "temp.bak", FromHex("24 5d 07 00 00 00 00 00"));
    {
        TThemeItem loaded;
        loaded.SetPosition(4);
    }
    EXPECT_TRUE(QFileInfo::exists(DataDir + "temp.bak"));
}

// Entries come from shared blocks, one sized for a whole file where room is
// reserved for it: whatever the reserved count, entries made, destroyed and
// made again in between keep their values until they are destroyed.
TEST(EntryBlocks, EntriesKeepTheirValuesUntilDestroyed)
{
    // Names carry round and index, so a value taken from another entry or another round shows up
    // as a mismatch.
    const auto name = [](int Round, int Index) { return QStringLiteral("Eintrag %1.%2").arg(Round).arg(Index); };
    TStringPacker packer;
    // Builds a stored name as a loaded file holds it: the scrambled text is appended to the packer
    // and stored, with the length given as the plain name's character count.
    const auto packed = [&packer](const QString &Name) {
        const QByteArray scrambled = ScrambleString(Name);
        packer.Clear();
        packer.AppendScrambled(scrambled.constData(), static_cast<qint32>(Name.size()));
        return packer.Store();
    };
    std::vector<std::pair<std::unique_ptr<TThemeItem>, QString>> kept;
    int round = 0;
    // Counts of zero, one, around 8192 and 20000 are tried, then 3 after the large one; each round
    // makes ten more entries than it reserved.
    for (const int count : {0, 1, 255, 8191, 8192, 8193, 20000, 3}) {
        ++round;
        TThemeItem::Reserve(count);
        std::vector<std::unique_ptr<TThemeItem>> made;
        for (int i = 0; i < count + 10; ++i) {
            TThemeItem::TStored stored;
            stored.Name = packed(name(round, i));
            stored.InDate = i;
            made.push_back(std::make_unique<TThemeItem>(std::move(stored)));
            // Every third step destroys the entry before the newest one (at i = 2 it destroys
            // index 1), so freed places can be reused within the round.
            if (i % 3 == 2)
                made[std::size_t(i - 1)].reset();
        }
        for (int i = 0; i < count + 10; ++i) {
            if (!made[std::size_t(i)])
                continue;
            ASSERT_EQ(made[std::size_t(i)]->Name(), name(round, i)) << count;
            ASSERT_EQ(made[std::size_t(i)]->InDate(), i) << count;
            // Even-indexed survivors are kept alive into later rounds, so their values must
            // outlast later Reserve calls.
            if (i % 2 == 0)
                kept.emplace_back(std::move(made[std::size_t(i)]), name(round, i));
        }
    }
    std::set<const TThemeItem *> places;
    for (const auto &[item, expected] : kept) {
        ASSERT_EQ(item->Name(), expected);
        // Two kept entries with one address would mean a place was handed out twice.
        EXPECT_TRUE(places.insert(item.get()).second) << "every entry has a place of its own";
    }
}

}  // namespace
