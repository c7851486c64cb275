#include "data/PendingBody.h"

#include "DataTestSupport.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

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
        auto item = std::make_unique<TThemeItem>();
        item->SetName("Eintrag");
        item->SetRichText("alt");
        Entry = item.get();
        Items.Items.Add(std::move(item));
    }
    void TearDown() override { ForgetPendingBody(PendingBodyEntry()); }

    void Edit(TThemeItem *Item, const QString &Body)
    {
        SetPendingBody(Item, [this, Body](TThemeItem *Target) {
            ++Stores;
            Target->SetRichText(Body);
        });
    }

    TThemeItems Items;
    TThemeItem *Entry = nullptr;
    int Stores = 0;
};

TEST_F(PendingBody, EveryReaderOfTheBodyStoresItFirst)
{
    TMemoryRowList themes;
    TMemoryEntryRowList todos;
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
        Items.Items[0]->SetRichText("alt");
        Stores = 0;
        Edit(Entry, "neu");
        EXPECT_EQ(PendingBodyEntry(), Entry);
        reader.Read();
        EXPECT_EQ(Stores, 1);
        EXPECT_EQ(PendingBodyEntry(), nullptr);
        Entry->RichText();
        EXPECT_EQ(Stores, 1) << "stored once only";
    }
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
    StorePendingBody();
    EXPECT_EQ(Entry->RichText(), "neuer\r\n");
    EXPECT_EQ(other.RichText(), "anders neu\r\n");
}

TEST_F(PendingBody, AnEntryThatGoesTakesItsPendingBodyAlong)
{
    Edit(Entry, "neu");
    Items.Items.Clear();
    EXPECT_EQ(PendingBodyEntry(), nullptr);
    StorePendingBody();
    EXPECT_EQ(Stores, 0);
}

TEST_F(PendingBody, AFailedStoreReachesTheReaderAndIsNotRepeated)
{
    SetPendingBody(Entry, [](TThemeItem *) { throw EInOutError("Platte voll"); });
    EXPECT_THROW(Entry->RichText(), EInOutError);
    EXPECT_EQ(PendingBodyEntry(), nullptr);
    EXPECT_EQ(Entry->RichText(), "alt\r\n");
}

}  // namespace
