/*
 * Tests TThemeItems, a list of entries with a theme filter. CompareThemes orders themes without
 * regard to letter case. GetThemeTodos lists the entries that pass the filter, sorted by theme and
 * then by InDate, with ties left in file order. GetThemeNames lists one row per theme, with an
 * "Alle" row first when asked, and refreshes the per-theme counts in Hash. AddItem, CopyItem,
 * ShowItem and RemoveItem change entries while keeping the theme and entry rows and their
 * selections in step. The fixture owns the list and two in-memory row lists, and several tests
 * check that an order kept between listings is dropped whenever the entries change.
 */
#include "data/ThemeItems.h"

#include "DataTestSupport.h"
#include "data/RowList.h"
#include "platform/core/Exceptions.h"

#include <QStringList>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace DataTest;

// One entry to add: its name, theme and InDate, where -1 stands for an entry without an incoming
// date.
struct Todo {
    QString Name;
    QString Theme;
    int InDate;
};

class ThemeItems : public DataDirTest {
protected:
    // Fills the entry through its setters and hands ownership to List.Items; the returned pointer
    // stays valid while the list holds the entry.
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

    // Lists the filtered entries into Entries and returns their names in row order.
    QStringList Todos()
    {
        List.GetThemeTodos(Entries);
        return EntryNames(Entries);
    }

    // First asks for the leading "Alle" row; the theme texts come back in row order.
    QStringList Names(bool First)
    {
        List.GetThemeNames(Rows, First);
        return Rows.Rows().ToStringList();
    }

    TThemeItems List;
    TMemoryRowList Rows;
    TMemoryEntryRowList Entries;
};

TEST(CompareThemes, EveryLetterIgnoresItsCase)
{
    EXPECT_EQ(CompareThemes("abc", "ABC"), 0);
    EXPECT_LT(CompareThemes("a", "B"), 0);
    // With equal beginnings the shorter text is less, and the result here is exactly -1.
    EXPECT_EQ(CompareThemes("ab", "abc"), -1) << "the shorter text comes first";
    // The underscore sorts below A only because A is compared as a; by plain character codes "_"
    // would come after "A".
    EXPECT_LT(CompareThemes("_", "A"), 0) << "A is taken as a, above the underscore";
    // Case folding reaches beyond ASCII, so umlauts and Greek capitals match their small letters,
    // while a and ä stay different letters.
    EXPECT_EQ(CompareThemes(QString::fromUtf8("Übung"), QString::fromUtf8("übung")), 0);
    EXPECT_EQ(CompareThemes(QString::fromUtf8("ΣΟΦΙΑ"), QString::fromUtf8("σοφια")), 0);
    EXPECT_NE(CompareThemes("a", QString::fromUtf8("ä")), 0);
    EXPECT_EQ(CompareThemes("", ""), 0);
}

TEST_F(ThemeItems, TodosAreSortedByThemeThenIncomingDate)
{
    // Themes a and A compare equal, so those two are ordered by InDate, 1 before 3, and b follows.
    AddAll({{"b5", "B", 5}, {"a3", "a", 3}, {"A1", "A", 1}});
    EXPECT_EQ(Todos(), QStringList({"A1", "a3", "b5"}));
    // A fresh listing has no entry selected.
    EXPECT_EQ(Entries.ItemIndex(), -1);
    // The rows hold the entries themselves, not copies: row 0 is the third entry added.
    EXPECT_EQ(Entries.Entry(0), List.Items[2]);
}

TEST_F(ThemeItems, EqualTodosKeepTheirFileOrder)
{
    // W comes first; among the x themes -1 sorts before 7, and the three entries with x and 7 keep
    // their file order: first, second, third.
    AddAll({{"first", "X", 7}, {"undated", "x", -1}, {"second", "X", 7}, {"other", "W", 9}, {"third", "x", 7}});
    EXPECT_EQ(Todos(), QStringList({"other", "undated", "first", "second", "third"}));
}

TEST_F(ThemeItems, ManyTodosAreListedAsAStableSortByThemeAndDateListsThem)
{
    const QStringList Themes = {"Post", "arbeit", "Arbeit", "ARBEIT", "Übung", "übung", "B", "b", "a"};
    std::vector<Todo> All;
    // 300 entries over nine themes with InDate from -1 to 9, so ties in both theme and date are
    // frequent and only a stable sort gives the expected order.
    for (int I = 0; I < 300; ++I)
        All.push_back({QString::number(I), Themes[(I * 7) % Themes.size()], (I * 13) % 11 - 1});
    AddAll(All);
    std::vector<Todo> Sorted = All;
    // The expectation is built with std::stable_sort over CompareThemes and then InDate, the rule
    // the list must follow.
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const Todo &A, const Todo &B) {
        const int Themes = CompareThemes(A.Theme, B.Theme);
        return Themes != 0 ? Themes < 0 : A.InDate < B.InDate;
    });
    QStringList Expected;
    for (const Todo &T : Sorted)
        Expected << T.Name;
    EXPECT_EQ(Todos(), Expected);
    // Rows come in theme order, each spelt as its first entry in file order: I = 1 gives b before
    // B at I = 6, I = 2 gives übung before Übung at I = 7, and I = 3 gives ARBEIT before arbeit
    // and Arbeit.
    EXPECT_EQ(Names(true), QStringList({"Alle", "a", "ARBEIT", "b", "Post", "übung"})) << "each theme as first met";
}

struct TOrderChangeCase {
    const char *What;
    std::function<void(TThemeItems &, const std::vector<TThemeItem *> &)> Change;
    QStringList Todos;
    QStringList Themes;
    QStringList Arbeit;
};

// The order of the entries is kept from one listing to the next; every
// change that moves an entry in it, or replaces the entries, lists anew.
TEST_F(ThemeItems, AKeptOrderIsDroppedWhenTheEntriesChange)
{
    // Uses the constructor that takes the incoming date, unlike the fixture's Add.
    const auto AddTo = [](TThemeItems &Items, const Todo &T) {
        auto item = std::make_unique<TThemeItem>(T.InDate);
        item->SetName(T.Name);
        item->SetTheme(T.Theme);
        Items.Items.Add(std::move(item));
    };
    // A second list saved to a file for the reload case; its entries differ from the fixture's, so
    // an order left over from before would show.
    const QString Reloaded = Dir + "andere.thm";
    {
        TThemeItems Other;
        AddTo(Other, {"x1", "Zoo", 1});
        AddTo(Other, {"x2", "Arbeit", 2});
        TMemoryEntryRowList NoRows;
        Other.SaveToFile(Reloaded, &NoRows);
    }
    // Each case starts from a1 and a2 under Arbeit on day 5 and p1 under Privat on day 3; moving
    // a1 to Zoo must list a2, p1, a1 and add a Zoo row, while the last case renames a1 and shows
    // that a name alone does not reorder.
    const TOrderChangeCase Cases[] = {
        {"theme", [](TThemeItems &, const auto &E) { E[0]->SetTheme("Zoo"); },
         {"a2", "p1", "a1"}, {"Alle", "Arbeit", "Privat", "Zoo"}, {"a2"}},
        {"incoming date", [](TThemeItems &, const auto &E) { E[0]->SetInDate(9); },
         {"a2", "a1", "p1"}, {"Alle", "Arbeit", "Privat"}, {"a2", "a1"}},
        {"no incoming date", [](TThemeItems &, const auto &E) { E[1]->SetInDate(-1); },
         {"a2", "a1", "p1"}, {"Alle", "Arbeit", "Privat"}, {"a2", "a1"}},
        {"added", [&AddTo](TThemeItems &L, const auto &) { AddTo(L, {"a0", "arbeit", 1}); },
         {"a0", "a1", "a2", "p1"}, {"Alle", "Arbeit", "Privat"}, {"a0", "a1", "a2"}},
        // The new entry may well take the removed one's memory.
        {"removed and added",
         [&AddTo](TThemeItems &L, const auto &E) {
             // Removing a2 and adding n must give a1, p1, n, even if n ends up at a2's address.
             L.Items.Remove(E[1]);
             AddTo(L, {"n", "Privat", 9});
         },
         {"a1", "p1", "n"}, {"Alle", "Arbeit", "Privat"}, {"a1"}},
        {"removed", [](TThemeItems &L, const auto &E) { L.Items.Remove(E[2]); },
         {"a1", "a2"}, {"Alle", "Arbeit"}, {"a1", "a2"}},
        {"moved in the file", [](TThemeItems &L, const auto &) { L.Items.Move(1, 0); },
         {"a2", "a1", "p1"}, {"Alle", "Arbeit", "Privat"}, {"a2", "a1"}},
        {"reloaded",
         [&Reloaded](TThemeItems &L, const auto &) {
             TMemoryRowList Themes;
             TMemoryEntryRowList Todos;
             // Loading replaces all entries with x1 under Zoo and x2 under Arbeit.
             ASSERT_TRUE(L.LoadFromFile(Reloaded, &Themes, &Todos));
         },
         {"x2", "x1"}, {"Alle", "Arbeit", "Zoo"}, {"x2"}},
        {"renamed, which keeps the order", [](TThemeItems &, const auto &E) { E[0]->SetName("z"); },
         {"z", "a2", "p1"}, {"Alle", "Arbeit", "Privat"}, {"z", "a2"}},
    };
    for (const TOrderChangeCase &Case : Cases) {
        // Each case starts from a cleared list with three fresh entries.
        List.Items.Clear();
        const std::vector<TThemeItem *> Added = {Add({"a1", "Arbeit", 5}), Add({"a2", "Arbeit", 5}),
                                                 Add({"p1", "Privat", 3})};
        // This listing and the Names call set up the order that the change must drop.
        ASSERT_EQ(Todos(), QStringList({"a1", "a2", "p1"}));
        Names(true);
        Case.Change(List, Added);
        EXPECT_EQ(Todos(), Case.Todos) << Case.What;
        EXPECT_EQ(Names(true), Case.Themes) << Case.What;
        // ARBEIT selects the Arbeit entries whatever their case; the filter is cleared again
        // before the next case.
        List.SetTheme("ARBEIT");
        EXPECT_EQ(Todos(), Case.Arbeit) << Case.What;
        List.SetTheme("");
    }
}

TEST_F(ThemeItems, TheFilterSelectsOneThemeWhateverItsCase)
{
    // "ARBEIT " with a trailing space is a theme of its own, so entry 4 is not selected.
    AddAll({{"1", "Arbeit", 1}, {"2", "Privat", 2}, {"3", "arbeit", 3}, {"4", "ARBEIT ", 4}});
    List.SetTheme("ARBEIT");
    EXPECT_EQ(Todos(), QStringList({"1", "3"}));
    // The search-result theme lists nothing on its own.
    List.SetTheme(SearchResultTheme);
    EXPECT_EQ(Todos(), QStringList()) << "search results are filled by the search";
    List.SetTheme("");
    EXPECT_EQ(Todos().size(), 4);
}

TEST_F(ThemeItems, ThemeNamesAreDistinctAndCountedRegardlessOfCase)
{
    AddAll({{"1", "Arbeit", 1}, {"2", "privat", 2}, {"3", "arbeit", 3}, {"4", "Arbeit", 4}, {"5", "", 5}});
    // The empty theme gets a row of its own ahead of the letters; three spellings of Arbeit make
    // one row, spelt as first met.
    EXPECT_EQ(Names(true), QStringList({"Alle", "", "Arbeit", "privat"}));
    EXPECT_EQ(List.ThemeCount("Arbeit"), 3);
    EXPECT_EQ(List.ThemeCount("ARBEIT"), 3);
    EXPECT_EQ(List.ThemeCount("privat"), 1);
    EXPECT_EQ(List.ThemeCount("Urlaub"), 0);
    // Hash maps a theme key to its count, held in Int.
    EXPECT_EQ(List.Hash.FindEx(ThemeKey("Arbeit"))->Int, 3);
    // Without the Alle row the same themes are listed, and a second pass must not double the
    // counts.
    EXPECT_EQ(Names(false), QStringList({"", "Arbeit", "privat"}));
    EXPECT_EQ(List.ThemeCount("Arbeit"), 3) << "the counts are made anew, not added up";
}

// Themes that share their characters' memory, one the beginning of the
// other, are two themes.
TEST_F(ThemeItems, ThemesSharingTheirCharactersAreToldApartByLength)
{
    static const char16_t characters[] = u"Arbeit";
    // Entries 1 and 3 see all six characters of the one static buffer and entry 2 only its first
    // three; fromRawData makes no copy.
    AddAll({{"1", QString::fromRawData(reinterpret_cast<const QChar *>(characters), 6), 1},
            {"2", QString::fromRawData(reinterpret_cast<const QChar *>(characters), 3), 2},
            {"3", QString::fromRawData(reinterpret_cast<const QChar *>(characters), 6), 3}});
    EXPECT_EQ(Names(true), QStringList({"Alle", "Arb", "Arbeit"}));
    EXPECT_EQ(List.ThemeCount("Arbeit"), 2);
    EXPECT_EQ(List.ThemeCount("Arb"), 1);
    // Arb is shorter and sorts first, so entry 2 leads the list.
    EXPECT_EQ(Todos(), QStringList({"2", "1", "3"}));
}

// What a theme row's count says is what its filter lists, whatever the
// letters' case.
TEST_F(ThemeItems, EachRowCountsWhatItsFilterLists)
{
    AddAll({{"1", QString::fromUtf8("Übung"), 1},
            {"2", QString::fromUtf8("übung"), 2},
            {"3", "Arbeit", 3},
            {"4", "arbeit", 4},
            {"5", "ARBEIT", 5},
            {"6", QString::fromUtf8("ΣΟΦΙΑ"), 6},
            {"7", QString::fromUtf8("σοφια"), 7},
            {"8", QString::fromUtf8("Straße"), 8}});
    // Übung/übung, three spellings of Arbeit, ΣΟΦΙΑ/σοφια and Straße give four theme rows, plus
    // Alle.
    const QStringList Themes = Names(true);
    EXPECT_EQ(Themes.size(), 5);
    int Listed = 0;
    // Row 0 is Alle and is skipped; each theme row's count is compared with what its filter lists.
    for (int Row = 1; Row < Themes.size(); ++Row) {
        List.SetTheme(Themes[Row]);
        const QStringList Todos = this->Todos();
        EXPECT_EQ(List.ThemeCount(Themes[Row]), Todos.size()) << Themes[Row].toStdString();
        Listed += Todos.size();
    }
    EXPECT_EQ(Listed, 8) << "every entry is listed under one row";
    // A filter in capitals that no entry uses still finds both spellings.
    List.SetTheme(QString::fromUtf8("ÜBUNG"));
    EXPECT_EQ(Todos(), QStringList({"1", "2"}));
}

// Row 0 stands for all themes; a theme that is called "Alle" has a row of
// its own.
TEST_F(ThemeItems, TheRowOfTheFilterIsFoundFromRowOneOn)
{
    AddAll({{"1", "alle", 1}, {"2", "Privat", 2}});
    Names(true);
    // The theme alle gets its own row after the Alle row that stands for all themes.
    ASSERT_EQ(Rows.Rows().ToStringList(), QStringList({"Alle", "alle", "Privat"}));
    const std::pair<QString, int> Cases[] = {
        {"", 0}, {"ALLE", 1}, {"alle", 1}, {"privat", 2}, {"Urlaub", -1}, {SearchResultTheme, -1}};
    for (const auto &[Filter, Row] : Cases) {
        List.SetTheme(Filter);
        EXPECT_EQ(List.ThemeRow(Rows), Row) << Filter.toStdString();
    }
    TMemoryRowList NoRows;
    List.SetTheme("");
    // With no rows there is nothing to find, so even the empty filter gives -1.
    EXPECT_EQ(List.ThemeRow(NoRows), -1);

    // A loaded file selects the same row for its stored filter.
    List.SetTheme("ALLE");
    // The filter is saved with the file, so loading restores ALLE, selects row 1 and lists only
    // entry 1.
    List.SaveToFile(Dir + "alle.thm", &Entries);
    TThemeItems Loaded;
    TMemoryRowList Themes;
    ASSERT_TRUE(Loaded.LoadFromFile(Dir + "alle.thm", &Themes, &Entries));
    EXPECT_EQ(Themes.ItemIndex(), 1);
    EXPECT_EQ(EntryNames(Entries), QStringList({"1"}));
}

TEST_F(ThemeItems, AddedAndCopiedEntriesAreAppendedAndReportChanges)
{
    int Changes = 0;
    List.OnChange = [&Changes](TObject *) { ++Changes; };
    // AddItem appends the entry and sets only name, theme and colour; the other fields keep their
    // unset -1.
    TThemeItem *Added = List.AddItem("Neu", "Arbeit", 0x123456);
    EXPECT_EQ(List.Items.IndexOf(Added), 0);
    EXPECT_EQ(Added->Name(), "Neu");
    EXPECT_EQ(Added->Theme(), "Arbeit");
    EXPECT_EQ(Added->Color(), 0x123456);
    EXPECT_EQ(Added->Info(), -1);
    Added->SetInfo(2);
    Added->SetRating(1);
    Added->SetInDate(45000);
    Added->SetRichText("{\\rtf1 Inhalt}");
    Added->List.Add("/tmp/a.pdf");
    const QString Body = Added->RichText();
    // Reset so that only changes from making and editing the copy are counted.
    Changes = 0;

    // CopyItem takes Info, Rating, InDate, the body and the document list from the source, and
    // name, theme and colour from its arguments.
    TThemeItem *Copy = List.CopyItem(*Added, "Kopie", "Privat", 0x654321);
    EXPECT_EQ(List.Items.IndexOf(Copy), 1);
    EXPECT_EQ(Copy->Name(), "Kopie");
    EXPECT_EQ(Copy->Theme(), "Privat");
    EXPECT_EQ(Copy->Color(), 0x654321);
    EXPECT_EQ(Copy->Info(), 2);
    EXPECT_EQ(Copy->Rating(), 1);
    EXPECT_EQ(Copy->InDate(), 45000);
    EXPECT_EQ(Copy->RichText(), Added->RichText());
    EXPECT_EQ(Copy->List.ToStringList(), QStringList({"/tmp/a.pdf"}));
    Copy->SetRichText("{\\rtf1 anders}");
    // The copy writes its own body file, so changing it leaves the source's text unchanged.
    EXPECT_EQ(Added->RichText(), Body) << "the copy's body is its own";
    EXPECT_GT(Changes, 0) << "the copy reports its changes to the list's owner";
}

TEST_F(ThemeItems, ShowingAnEntrySwitchesToItsTheme)
{
    AddAll({{"1", "Arbeit", 1}, {"2", "Privat", 2}});
    TThemeItem *Shown = Add({"3", "privat", 3});
    TMemoryRowList Themes;
    List.ShowItem(Shown, Themes, Entries);
    EXPECT_EQ(List.Theme(), "privat");
    EXPECT_EQ(Themes.Rows().ToStringList(), QStringList({"Alle", "Arbeit", "Privat"}));
    EXPECT_EQ(Themes.ItemIndex(), 2);
    EXPECT_EQ(EntryNames(Entries), QStringList({"2", "3"}));
    EXPECT_EQ(Entries.ItemIndex(), 1);
}

struct TRemoveCase {
    const char *Filter;
    int Selected;
    QStringList Left;
    int Answer;
    const char *FilterAfter;
};

// Removing answers the row that takes the removed one's place; when the
// list has become empty, all themes are listed.
TEST_F(ThemeItems, RemovingAnEntrySelectsTheRowThatTakesItsPlace)
{
    // Each case gives the filter, the selected row, the names left, the returned row and the
    // filter after. Removing the last of three selects row 1, the new last; removing p1 under
    // Privat empties that listing, so the filter falls back to all themes and row 0.
    const TRemoveCase Cases[] = {
        {"Arbeit", 0, {"a2", "a3"}, 0, "Arbeit"},
        {"Arbeit", 1, {"a1", "a3"}, 1, "Arbeit"},
        {"Arbeit", 2, {"a1", "a2"}, 1, "Arbeit"},
        {"Privat", 0, {"a1", "a2", "a3"}, 0, ""},
        {"", 3, {"a1", "a2", "a3"}, 2, ""},
    };
    for (const TRemoveCase &Case : Cases) {
        List.Items.Clear();
        AddAll({{"a1", "Arbeit", 1}, {"a2", "arbeit", 2}, {"a3", "Arbeit", 3}, {"p1", "Privat", 4}});
        TMemoryRowList Themes;
        List.SetTheme(Case.Filter);
        List.GetThemeNames(Themes, true);
        List.GetThemeTodos(Entries);
        // The selection tells RemoveItem which entry to remove.
        Entries.SetItemIndex(Case.Selected);
        const QString Removed = Entries.Entry(Case.Selected)->Name();
        EXPECT_EQ(List.RemoveItem(Themes, Entries), Case.Answer) << Removed.toStdString();
        EXPECT_EQ(EntryNames(Entries), Case.Left) << Removed.toStdString();
        EXPECT_EQ(Entries.ItemIndex(), Case.Answer);
        EXPECT_EQ(List.Theme(), Case.FilterAfter);
        EXPECT_EQ(List.Items.Count(), 3);
        // After the removal, the theme row selection matches the filter.
        EXPECT_EQ(Themes.ItemIndex(), List.ThemeRow(Themes));
        // Counts are refreshed by the removal itself, without a new GetThemeNames: removing an
        // a-entry leaves two Arbeit entries.
        EXPECT_EQ(List.ThemeCount("Arbeit"), Removed.startsWith('a') ? 2 : 3) << "the counts follow at once";
    }
    List.Items.Clear();
    TMemoryRowList Themes;
    List.GetThemeTodos(Entries);
    // With an empty list and nothing selected, RemoveItem returns -1.
    EXPECT_EQ(List.RemoveItem(Themes, Entries), -1) << "nothing selected, nothing removed";
}

TEST_F(ThemeItems, ThemeNamesAreDeduplicatedBeyondAToZ)
{
    AddAll({{"1", QString::fromUtf8("Übung"), 1}, {"2", QString::fromUtf8("übung"), 2}, {"3", "Zeit", 3}});
    // Übung and übung fold to one row, spelt as first met; after folding, ü sorts after z, so that
    // row follows Zeit.
    EXPECT_EQ(Names(false), QStringList({"Zeit", QString::fromUtf8("Übung")}));
}

TEST_F(ThemeItems, AnEmptyFileHasOnlyAlle)
{
    EXPECT_EQ(Names(true), QStringList({"Alle"}));
    // With no entries, every hash slot stays empty.
    for (int i = 0; i < List.Hash.Count(); ++i)
        EXPECT_EQ(List.Hash.Items(i), nullptr);
}

TEST_F(ThemeItems, FindThemeGivesTheFirstEntryOfATheme)
{
    AddAll({{"1", "Privat", 1}, {"2", "arbeit", 2}, {"3", "Arbeit", 3}});
    // The index is that of the first matching entry in file order: arbeit at 1, ahead of Arbeit at
    // 2.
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
    // The filter keeps its spelling, so a after A counts as a change, giving two in all.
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
    // Move(0, 2) takes a out and puts it at index 2, so b and c move forward.
    List.Items.Move(0, 2);
    EXPECT_EQ(List.Items[0], b);
    EXPECT_EQ(List.Items[2], a);
    List.Items.Move(2, 0);
    EXPECT_EQ(List.Items.IndexOf(a), 0);
    EXPECT_EQ(List.Items.IndexOf(c), 2);
    // Remove returns the index the entry had and destroys it together with its body file.
    EXPECT_EQ(List.Items.Remove(b), 1);
    EXPECT_FALSE(QFile::exists(bodyFile)) << "a removed entry is destroyed with its body file";
    // b is no longer in the list, so Remove gives -1.
    EXPECT_EQ(List.Items.Remove(b), -1);
    // With b gone the count is 2, so inserting at 2 appends.
    List.Items.Insert(2, std::make_unique<TThemeItem>());
    EXPECT_EQ(List.Items.Count(), 3);
    // Index 4 is past the count of 3, so Insert throws, and Items and Delete check their index the
    // same way.
    EXPECT_THROW(List.Items.Insert(4, std::make_unique<TThemeItem>()), Exception);
    EXPECT_THROW(List.Items.Items(3), Exception);
    EXPECT_THROW(List.Items.Delete(-1), Exception);
    List.Items.Delete(0);
    EXPECT_EQ(List.Items[0], c);
    List.Items.Clear();
    EXPECT_EQ(List.Items.Count(), 0);
}

}  // namespace
