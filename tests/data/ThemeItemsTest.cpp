#include "data/ThemeItems.h"

#include "DataTestSupport.h"
#include "data/RowList.h"
#include "platform/core/Exceptions.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace DataTest;

struct Todo {
    QString Name;
    QString Theme;
    int InDate;
};

class ThemeItems : public DataDirTest {
protected:
    TThemeItem *Add(const Todo &T)
    {
        auto item = std::make_unique<TThemeItem>();
        item->SetName(T.Name);
        item->SetTheme(T.Theme);
        item->SetInDate(T.InDate);
        TThemeItem *result = item.get();
        List.Items.Add(std::move(item));
        return result;
    }

    void AddAll(const std::vector<Todo> &Todos)
    {
        for (const Todo &t : Todos)
            Add(t);
    }

    QStringList Todos()
    {
        List.GetThemeTodos(Rows);
        return Rows.Rows().ToStringList();
    }

    QStringList Names(bool First)
    {
        List.GetThemeNames(Rows, First);
        return Rows.Rows().ToStringList();
    }

    TThemeItems List;
    TMemoryRowList Rows;
};

TEST(CompareThemes, OnlyAToZIgnoreTheirCase)
{
    EXPECT_EQ(CompareThemes("abc", "ABC"), 0);
    EXPECT_EQ(CompareThemes("a", "B"), 'A' - 'B');
    EXPECT_EQ(CompareThemes("ab", "abc"), -1) << "the shorter text comes first";
    EXPECT_EQ(CompareThemes("_", "a"), '_' - 'A') << "a is taken as A, below the underscore";
    EXPECT_NE(CompareThemes(QString::fromUtf8("ä"), QString::fromUtf8("Ä")), 0) << "other letters keep their case";
    EXPECT_EQ(CompareThemes("", ""), 0);
}

TEST_F(ThemeItems, TodosAreSortedByThemeThenIncomingDate)
{
    AddAll({{"b5", "B", 5}, {"a3", "a", 3}, {"A1", "A", 1}});
    EXPECT_EQ(Todos(), QStringList({"A1", "a3", "b5"}));
    EXPECT_EQ(Rows.ItemIndex(), -1);
    EXPECT_EQ(static_cast<TThemeItem *>(Rows.Rows().Objects(0))->Name(), "A1");
}

TEST_F(ThemeItems, EqualTodosKeepTheirFileOrder)
{
    AddAll({{"first", "X", 7}, {"undated", "x", -1}, {"second", "X", 7}, {"other", "W", 9}, {"third", "x", 7}});
    EXPECT_EQ(Todos(), QStringList({"other", "undated", "first", "second", "third"}));
}

TEST_F(ThemeItems, TheFilterSelectsOneThemeWhateverItsCase)
{
    AddAll({{"1", "Arbeit", 1}, {"2", "Privat", 2}, {"3", "arbeit", 3}, {"4", "ARBEIT ", 4}});
    List.SetTheme("ARBEIT");
    EXPECT_EQ(Todos(), QStringList({"1", "3"}));
    List.SetTheme(SearchResultTheme);
    EXPECT_EQ(Todos(), QStringList()) << "search results are filled by the search";
    List.SetTheme("");
    EXPECT_EQ(Todos().size(), 4);
}

TEST_F(ThemeItems, ThemeNamesAreDistinctRegardlessOfCaseButCountedExactly)
{
    AddAll({{"1", "Arbeit", 1}, {"2", "privat", 2}, {"3", "arbeit", 3}, {"4", "Arbeit", 4}, {"5", "", 5}});
    EXPECT_EQ(Names(true), QStringList({"Alle", "", "Arbeit", "privat"}));
    EXPECT_EQ(List.Hash.FindEx("Arbeit")->Int, 2);
    EXPECT_EQ(List.Hash.FindEx("arbeit")->Int, 1);
    EXPECT_EQ(List.Hash.FindEx("privat")->Int, 1);
    EXPECT_EQ(Names(false), QStringList({"", "Arbeit", "privat"}));
    EXPECT_EQ(List.Hash.FindEx("Arbeit")->Int, 2) << "the counts are made anew, not added up";
}

TEST_F(ThemeItems, ThemeNamesAreDeduplicatedBeyondAToZ)
{
    AddAll({{"1", QString::fromUtf8("Übung"), 1}, {"2", QString::fromUtf8("übung"), 2}, {"3", "Zeit", 3}});
    EXPECT_EQ(Names(false), QStringList({"Zeit", QString::fromUtf8("Übung")}));
}

TEST_F(ThemeItems, AnEmptyFileHasOnlyAlle)
{
    EXPECT_EQ(Names(true), QStringList({"Alle"}));
    for (int i = 0; i < List.Hash.Count(); ++i)
        EXPECT_EQ(List.Hash.Items(i), nullptr);
}

TEST_F(ThemeItems, FindThemeGivesTheFirstEntryOfATheme)
{
    AddAll({{"1", "Privat", 1}, {"2", "arbeit", 2}, {"3", "Arbeit", 3}});
    EXPECT_EQ(List.FindTheme("ARBEIT"), 1);
    EXPECT_EQ(List.FindTheme("Urlaub"), -1);
}

TEST_F(ThemeItems, OnlyANewFilterIsAChange)
{
    int changes = 0;
    List.OnChange = [&](TObject *Sender) {
        EXPECT_EQ(Sender, &List);
        ++changes;
    };
    List.SetTheme("A");
    List.SetTheme("A");
    List.SetTheme("a");
    EXPECT_EQ(changes, 2);
}

TEST_F(ThemeItems, TheListOwnsItsEntries)
{
    TThemeItem *a = Add({"a", "", 1});
    TThemeItem *b = Add({"b", "", 1});
    TThemeItem *c = Add({"c", "", 1});
    b->SetRichText("body");
    const QString bodyFile = b->RichFile();
    List.Items.Move(0, 2);
    EXPECT_EQ(List.Items[0], b);
    EXPECT_EQ(List.Items[2], a);
    List.Items.Move(2, 0);
    EXPECT_EQ(List.Items.IndexOf(a), 0);
    EXPECT_EQ(List.Items.IndexOf(c), 2);
    EXPECT_EQ(List.Items.Remove(b), 1);
    EXPECT_FALSE(QFile::exists(bodyFile)) << "a removed entry is destroyed with its body file";
    EXPECT_EQ(List.Items.Remove(b), -1);
    List.Items.Insert(2, std::make_unique<TThemeItem>());
    EXPECT_EQ(List.Items.Count(), 3);
    EXPECT_THROW(List.Items.Insert(4, std::make_unique<TThemeItem>()), Exception);
    EXPECT_THROW(List.Items.Items(3), Exception);
    EXPECT_THROW(List.Items.Delete(-1), Exception);
    List.Items.Delete(0);
    EXPECT_EQ(List.Items[0], c);
    List.Items.Clear();
    EXPECT_EQ(List.Items.Count(), 0);
}

}  // namespace
