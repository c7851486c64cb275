/*
 * Runs one typed contract over four row lists: two memory lists and two Qt models. Each is driven
 * by a Rows helper that fills it with rows "a", "b" and "c" and reads back texts and per-row
 * objects. For the model types, SetUp attaches a fatal QAbstractItemModelTester, so every change
 * must also obey Qt's model rules. A second fixture checks what only the models do: the entry
 * model filling from a theme and showing entry names live, and the theme model counting entries
 * per theme.
 */
#include "data/RowListModel.h"

#include "DataTestSupport.h"
#include "data/EntryListModel.h"
#include "data/ThemeItems.h"
#include "data/ThemeNamesModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

using namespace DataTest;

// An empty object type; each text row gets a distinct address to compare.
class TRowObject : public TObject {};

// Drives a row list of text rows: rows "a", "b" and "c", each with an object
// of its own.
struct TTextRows {
    using TList = TRowList;

    TTextRows()
    {
        // Character arithmetic on u'a' gives the rows "a", "b" and "c".
        for (int i = 0; i < 3; ++i)
            Rows.Add(QString(QChar(u'a' + i)), &Objects[i]);
    }
    void Fill(TRowList &List) const { List.SetRows(Rows); }
    static QStringList Texts(const TRowList &List) { return List.Rows().ToStringList(); }
    // Row objects are compared as untyped pointers, so text and entry lists can share one
    // contract.
    static const void *RowObject(const TRowList &List, int Row) { return List.Rows().Objects(Row); }
    const void *Object(int Index) const { return &Objects[Index]; }

    TRowObject Objects[3];
    TStringList Rows;
};

// Drives a row list of entries: entries named "a", "b" and "c".
struct TEntryRows {
    using TList = TEntryRowList;

    TEntryRows()
    {
        for (int i = 0; i < 3; ++i)
            Entries[i].SetName(QString(QChar(u'a' + i)));
    }
    void Fill(TEntryRowList &List) { List.SetEntries({&Entries[0], &Entries[1], &Entries[2]}); }
    static QStringList Texts(const TEntryRowList &List) { return EntryNames(List); }
    static const void *RowObject(const TEntryRowList &List, int Row) { return List.Entry(Row); }
    const void *Object(int Index) const { return &Entries[Index]; }

    TThemeItem Entries[3];
};

// Pairs a Rows driver with a list type, which must derive from TRows::TList because the fixture
// points a TList pointer at it.
template <typename TRows, typename TImplementation>
struct TContractCase {
    using Rows = TRows;
    using Implementation = TImplementation;
};

// One contract for every row list: the memory lists of the data tests and
// the models behind the main window's lists, which a model tester watches.
template <typename TCase>
class RowListContract : public testing::Test {
protected:
    void SetUp() override
    {
        // if constexpr leaves the tester out for memory lists, which are not Qt models and could
        // not be handed to it.
        if constexpr (std::is_base_of_v<QAbstractItemModel, typename TCase::Implementation>)
            Tester = std::make_unique<QAbstractItemModelTester>(
                &Implementation, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    typename TCase::Rows Rows;
    typename TCase::Implementation Implementation;
    // Tests use only the base list interface, so the models are checked through the same calls as
    // the memory lists.
    typename TCase::Rows::TList *List = &Implementation;
    // Declared last, so it is destroyed before the model it watches.
    std::unique_ptr<QAbstractItemModelTester> Tester;
};

using RowLists = testing::Types<TContractCase<TTextRows, TMemoryRowList>, TContractCase<TTextRows, TRowListModel>,
                                TContractCase<TEntryRows, TMemoryEntryRowList>,
                                TContractCase<TEntryRows, TEntryListModel>>;
TYPED_TEST_SUITE(RowListContract, RowLists);

TYPED_TEST(RowListContract, RowsKeepTheirObjectsAndOneSelection)
{
    auto *List = this->List;
    EXPECT_EQ(List->Count(), 0);
    EXPECT_EQ(List->ItemIndex(), -1);
    this->Rows.Fill(*List);
    EXPECT_EQ(this->Rows.Texts(*List), QStringList({"a", "b", "c"}));
    EXPECT_EQ(this->Rows.RowObject(*List, 1), this->Rows.Object(1));
    EXPECT_EQ(List->ItemIndex(), -1);
    List->SetItemIndex(2);
    EXPECT_EQ(List->ItemIndex(), 2);
    // Any index outside 0 to Count-1 clears the selection; each round first selects row 1, so the
    // clearing is visible.
    for (const int Outside : {3, -1, -5}) {
        List->SetItemIndex(1);
        List->SetItemIndex(Outside);
        EXPECT_EQ(List->ItemIndex(), -1) << Outside;
    }
    List->SetItemIndex(0);
    this->Rows.Fill(*List);
    EXPECT_EQ(List->ItemIndex(), -1) << "new rows come without a selection";
}

TYPED_TEST(RowListContract, DeletingARowKeepsTheSelectionOnItsRow)
{
    auto *List = this->List;
    this->Rows.Fill(*List);
    List->SetItemIndex(2);
    // With row 2 ("c") selected, deleting row 0 moves the selection to index 1, still on "c".
    List->DeleteRow(0);
    EXPECT_EQ(this->Rows.Texts(*List), QStringList({"b", "c"}));
    EXPECT_EQ(List->ItemIndex(), 1);
    // Deletes outside the rows are ignored.
    List->DeleteRow(7);
    List->DeleteRow(-1);
    EXPECT_EQ(List->Count(), 2);
    List->DeleteRow(1);
    EXPECT_EQ(List->ItemIndex(), -1) << "the selected row went";
    // The remaining row 0 is "b" and still carries the object it had from the start.
    EXPECT_EQ(this->Rows.RowObject(*List, 0), this->Rows.Object(1));
}

class RowListModels : public DataDirTest {
protected:
    // Adds an entry, owned by Items, with the name, theme and date the filtering below works on.
    void Add(const QString &Name, const QString &Theme, int InDate)
    {
        auto item = std::make_unique<TThemeItem>();
        item->SetName(Name);
        item->SetTheme(Theme);
        item->SetInDate(InDate);
        Items.Items.Add(std::move(item));
    }

    TThemeItems Items;
};

TEST_F(RowListModels, TheEntryModelShowsNamesAndCarriesEntries)
{
    TEntryListModel Model;
    QAbstractItemModelTester Tester(&Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Add("b", "Privat", 2);
    Add("a", "Arbeit", 1);
    Add("c", "arbeit", 3);
    // All three entries come in the row order "a", "c", "b", which the index checks below rely on.
    Items.GetThemeTodos(Model);
    ASSERT_EQ(Model.rowCount(), 3);
    EXPECT_EQ(Model.index(0).data().toString(), "a");
    // EntryRole gives the entry's pointer as a quintptr.
    EXPECT_EQ(Model.index(1).data(TEntryListModel::EntryRole).value<quintptr>(),
              reinterpret_cast<quintptr>(Items.Items[2]));
    EXPECT_EQ(Model.EntryAt(Model.index(2)), Items.Items[0]);
    EXPECT_EQ(Model.Entry(3), nullptr);
    TEntryListModel Other;
    Other.SetEntries({Items.Items[1]});
    EXPECT_EQ(Model.EntryAt(Other.index(0)), nullptr) << "an index of another model";
    Items.Items[1]->SetName("a2");
    EXPECT_EQ(Model.index(0).data().toString(), "a2") << "a row shows what its entry holds when drawn";

    Model.SetItemIndex(1);
    EXPECT_TRUE(Model.Selection()->isRowSelected(1));
    QSignalSpy Removed(&Model, &QAbstractItemModel::rowsRemoved);
    // Theme matching ignores case: "ARBEIT" keeps the "Arbeit" and "arbeit" entries and drops
    // "Privat".
    Items.SetTheme("ARBEIT");
    Items.GetThemeTodos(Model);
    EXPECT_EQ(Model.rowCount(), 2);
    Model.SetItemIndex(1);
    // With row 1 selected, deleting row 0 must emit a single rowsRemoved and move the selection to
    // row 0.
    Model.DeleteRow(0);
    EXPECT_EQ(Removed.count(), 1) << "one row goes, not the whole list";
    EXPECT_EQ(Model.ItemIndex(), 0);
}

TEST_F(RowListModels, TheThemeModelCountsEachThemeButAlle)
{
    TThemeNamesModel Model;
    QAbstractItemModelTester Tester(&Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Model.SetThemeItems(&Items);
    Add("1", "Arbeit", 1);
    Add("2", "arbeit", 2);
    Add("3", QString::fromUtf8("Übung"), 3);
    // The true argument adds a first row that carries no count; the other rows count entries per
    // theme, "Arbeit" and "arbeit" together.
    Items.GetThemeNames(Model, true);
    ASSERT_EQ(Model.rowCount(), 3);
    const QVariant Expected[] = {QVariant(), QVariant(2), QVariant(1)};
    for (int Row = 0; Row < 3; ++Row)
        EXPECT_EQ(Model.index(Row).data(TThemeNamesModel::CountRole), Expected[Row]) << Row;
    // Without theme items there is nothing to count, so counts read as invalid.
    Model.SetThemeItems(nullptr);
    EXPECT_FALSE(Model.index(1).data(TThemeNamesModel::CountRole).isValid());
}

}  // namespace
