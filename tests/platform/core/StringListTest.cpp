/*
 * Direct tests of TStringList, plus the instantiation that runs the shared contract on it under
 * the name VectorStorage.
 */
#include "platform/core/StringList.h"
#include "platform/core/StringListContract.h"

#include <gtest/gtest.h>

namespace {

struct Counted : TObject {};

TEST(StringList, EveryChangeRaisesOneEventAndUpdatesBatchThem)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject *Sender) {
        EXPECT_EQ(Sender, &list);
        ++changes;
    };
    Counted object;
    list.Add("b");
    list.Insert(0, "a", &object);
    list.Move(0, 1);
    list.SetStrings(0, "c");
    // After Move and SetStrings the list is c,a; deleting index 0 leaves "a" with its object, and
    // each of the five calls counted once.
    list.Delete(0);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(list.Objects(0), &object);

    list.BeginUpdate();
    list.Add("x");
    list.Add("y");
    EXPECT_EQ(changes, 5);
    // The two Adds inside the update give a single change, and only when EndUpdate closes it.
    list.EndUpdate();
    EXPECT_EQ(changes, 6);

    list.Clear();
    list.Clear();
    EXPECT_EQ(changes, 7) << "clearing an empty list changes nothing";
}

TEST(StringList, IndexOfIgnoresCaseUnlessCaseSensitive)
{
    TStringList list;
    list.Add("/Home/A");
    EXPECT_EQ(list.IndexOf("/home/a"), 0);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("/home/a"), -1);
    EXPECT_EQ(list.IndexOf("/Home/A"), 0);
}

TEST(StringList, TextSplitsAtEveryLineBreakAndJoinsWithCrLf)
{
    TStringList list;
    list.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
    list.SetText("x\r\n\r\n");
    EXPECT_EQ(list.ToStringList(), QStringList({"x", ""}));
}

TEST(StringList, BadIndexRaises)
{
    TStringList list;
    EXPECT_THROW(list.Strings(0), std::out_of_range);
    EXPECT_THROW(list.Delete(-1), std::out_of_range);
    // On an empty list, index 0 is out of range for reads but valid for Insert.
    list.Insert(0, "end is allowed");
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace

// Runs every contract test with TList = TStringList.
INSTANTIATE_TYPED_TEST_SUITE_P(VectorStorage, StringListContract, TStringList);
