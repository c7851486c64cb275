/*
 * Tests how an edited entry body waits to be stored. SetPendingBody registers an entry with a
 * getter for the editor's current text and a store callback. Any of the following runs that store
 * once and clears the pending slot: reading the body through RichText, Position or RichFile,
 * saving the list, editing another entry, or calling StorePendingBody. The fixture's Edit counts
 * stores in Stores, so each test can check that exactly one store happened. A store that throws
 * EInOutError leaves the body pending, readers still see the text meanwhile, and a failed body can
 * wait beside a newer edit.
 */
#include "data/PendingBody.h"

#include "DataTestSupport.h"
#include "common/FullDisk.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace DataTest;

// An entry whose body the editor has changed to "neu" and not stored yet.
class PendingBody : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        // Items owns the entry; Entry is a raw pointer that stays valid only while Items holds it.
        auto item = std::make_unique<TThemeItem>();
        item->SetName("Eintrag");
        item->SetRichText("alt");
        Entry = item.get();
        Items.Items.Add(std::move(item));
    }
    // The pending state lives outside the fixture, so leaving it set would leave it pointing at an
    // entry destroyed with Items.
    void TearDown() override { ForgetPendingBody(PendingBodyEntry()); }

    // The getter returns Body captured by value, so a later Edit of the same entry replaces the
    // text rather than sharing it; the store both counts and writes.
    void Edit(TThemeItem *Item, const QString &Body)
    {
        SetPendingBody(
            Item, [Body] { return Body; },
            [this](TThemeItem *Target, const QString &Text) {
                ++Stores;
                Target->SetRichText(Text);
            });
    }

    // The body of the only entry of the data file FileName.
    static QString SavedBody(const QString &FileName)
    {
        TThemeItems Saved;
        TMemoryRowList Themes;
        TMemoryEntryRowList Todos;
        EXPECT_TRUE(Saved.LoadFromFile(FileName, &Themes, &Todos));
        return Saved.Items.Count() == 1 ? Saved.Items[0]->RichText() : QString();
    }

    TThemeItems Items;
    TThemeItem *Entry = nullptr;
    int Stores = 0;
};

TEST_F(PendingBody, EveryReaderOfTheBodyStoresItFirst)
{
    TMemoryRowList themes;
    TMemoryEntryRowList todos;
    // Each reader must trigger the store on its own, so every round starts from a fresh pending
    // edit.
    const struct {
        const char *Reader;
        std::function<void()> Read;
    } readers[] = {
        {"RichText", [&] { EXPECT_EQ(Entry->RichText(), "neu\r\n"); }},
        {"Position", [&] { EXPECT_EQ(Entry->Position(), -1); }},
        {"RichFile", [&] { EXPECT_FALSE(Entry->RichFile().isEmpty()); }},
        {"SaveToFile", [&] { Items.SaveToFile(Dir + "gespeichert.thm", &todos); }},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.Reader);
        // Resets the stored body through the list, so every round begins with "alt" on disk in
        // memory.
        Items.Items[0]->SetRichText("alt");
        Stores = 0;
        Edit(Entry, "neu");
        EXPECT_EQ(PendingBodyEntry(), Entry);
        reader.Read();
        EXPECT_EQ(Stores, 1);
        EXPECT_EQ(PendingBodyEntry(), nullptr);
        // A second read after the store must not store again.
        Entry->RichText();
        EXPECT_EQ(Stores, 1) << "stored once only";
    }
    // Only the last round, SaveToFile, wrote this file, so loading it shows the stored text
    // reached disk with CRLF line ends.
    TThemeItems saved;
    ASSERT_TRUE(saved.LoadFromFile(Dir + "gespeichert.thm", &themes, &todos));
    EXPECT_EQ(saved.Items[0]->RichText(), "neu\r\n");
}

TEST_F(PendingBody, OnlyOneBodyIsPendingAndOthersReadWithoutStoringIt)
{
    TThemeItem other;
    other.SetRichText("anders");
    Edit(Entry, "neu");
    EXPECT_EQ(other.RichText(), "anders\r\n");
    EXPECT_EQ(Stores, 0) << "reading another entry leaves the edit pending";

    Edit(Entry, "neuer");
    EXPECT_EQ(Stores, 0) << "a later edit of the same entry replaces the pending one";
    Edit(&other, "anders neu");
    EXPECT_EQ(Stores, 1) << "an edit of another entry stores the first";
    EXPECT_EQ(PendingBodyEntry(), &other);
    // Stores the second entry's edit; the first was already stored when the other entry was
    // edited.
    StorePendingBody();
    EXPECT_EQ(Entry->RichText(), "neuer\r\n");
    EXPECT_EQ(other.RichText(), "anders neu\r\n");
}

TEST_F(PendingBody, AnEntryThatGoesTakesItsPendingBodyAlong)
{
    Edit(Entry, "neu");
    // Destroying the entries must drop the pending reference; otherwise StorePendingBody would run
    // the store on a freed entry.
    Items.Items.Clear();
    EXPECT_EQ(PendingBodyEntry(), nullptr);
    StorePendingBody();
    EXPECT_EQ(Stores, 0);
}

// A body whose store fails stays pending for every reader and for the save,
// which fails saying so, until a store succeeds.
TEST_F(PendingBody, ABodyWhoseStoreFailsStaysPendingUntilAStoreSucceeds)
{
    TMemoryEntryRowList todos;
    const QString FileName = Dir + "gespeichert.thm";
    QString EditorText = "neu";
    // The getter reads EditorText by reference, so changing it later shows which text a retried
    // store takes.
    SetPendingBody(
        Entry, [&EditorText] { return EditorText; },
        [](TThemeItem *Target, const QString &Body) { Target->SetRichText(Body); });
    {
        // While TFullDisk is in scope writes fail: readers still see the pending text, but
        // RichFile and StorePendingBody throw.
        TFullDisk Full;
        EXPECT_EQ(Entry->RichText(), "neu\r\n") << "readers see the pending body";
        EXPECT_EQ(Entry->Position(), -1);
        EXPECT_THROW(Entry->RichFile(), EInOutError);
        EXPECT_THROW(StorePendingBody(), EInOutError);
        EXPECT_EQ(PendingBodyEntry(), Entry);
        try {
            // The save must throw, and its message must name both the unsaved body and the file
            // that cannot be written.
            Items.SaveToFile(FileName, &todos);
            ADD_FAILURE() << "saved";
        } catch (const EInOutError &E) {
            EXPECT_TRUE(E.Message().contains("wurde nicht gespeichert")) << E.what();
            EXPECT_TRUE(E.Message().contains("kann nicht geschrieben werden")) << E.what();
        }
        EXPECT_EQ(PendingBodyEntry(), Entry);
    }
    // The failed save leaves no data file behind.
    EXPECT_FALSE(QFile::exists(FileName));
    // The editor shows another entry now; the failed body kept its text.
    EditorText = "anderer";

    // With room again the save stores the body first, and it takes "neu", the text kept from the
    // failed attempt, not the editor's new "anderer".
    Items.SaveToFile(FileName, &todos);
    EXPECT_EQ(PendingBodyEntry(), nullptr);
    EXPECT_EQ(SavedBody(FileName), "neu\r\n");
}

// The copy written where the data file cannot be saved takes a body that
// cannot be stored (its folder is full) as it is.
TEST_F(PendingBody, ACopyTakesABodyThatCannotBeStoredAsItIs)
{
    // The store always throws, as for a folder with no space left.
    SetPendingBody(
        Entry, [] { return QStringLiteral("neu\nzweite Zeile"); },
        [](TThemeItem *, const QString &) { throw EInOutError(QStringLiteral("Auf dem Datenträger ist kein Platz")); });
    EXPECT_THROW(Items.SaveToFile(Dir + "todo.thm", nullptr), EInOutError);
    // The copy writes the editor text as it is, with line ends turned into CRLF, and leaves the
    // body pending.
    Items.SaveCopyToFile(Dir + "kopie.thm", nullptr);
    EXPECT_TRUE(BodyPending(Entry)) << "still to be stored";
    EXPECT_EQ(SavedBody(Dir + "kopie.thm"), "neu\r\nzweite Zeile\r\n");
}

// An edit of another entry leaves a body that cannot be stored pending
// beside it; both are stored once the disk has room.
TEST_F(PendingBody, AFailedBodyStaysBesideTheNextEdit)
{
    TThemeItem other;
    {
        TFullDisk Full;
        Edit(Entry, "neu");
        EXPECT_THROW(StorePendingBody(), EInOutError);
        // A second edit while the first cannot be stored must not throw, and both stay pending.
        EXPECT_NO_THROW(Edit(&other, "anders"));
        EXPECT_TRUE(BodyPending(Entry));
        EXPECT_TRUE(BodyPending(&other));
        EXPECT_EQ(other.RichText(), "anders\r\n");
    }
    // With the disk free again, one call stores both bodies.
    StorePendingBody();
    EXPECT_FALSE(BodyPending(Entry));
    EXPECT_FALSE(BodyPending(&other));
    EXPECT_EQ(Entry->RichText(), "neu\r\n");
    EXPECT_EQ(other.RichText(), "anders\r\n");
}

}  // namespace
