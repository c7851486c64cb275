#include "data/RowListModel.h"

#include "DataTestSupport.h"
#include "data/ThemeItems.h"
#include "data/ThemeNamesModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace DataTest;

class TRowObject : public TObject {};

// One contract for every row list: the memory list of the data tests and
// the model behind the main window's lists.
class RowListContract : public testing::TestWithParam<std::function<std::unique_ptr<TRowList>()>> {
protected:
    void SetUp() override
    {
        List = GetParam()();
        for (int i = 0; i < 3; ++i)
            Rows.Add(QString(QChar(u'a' + i)), &Objects[i]);
    }

    std::unique_ptr<TRowList> List;
    TRowObject Objects[3];
    TStringList Rows;
};

TEST_P(RowListContract, RowsKeepTheirObjectsAndOneSelection)
{
    EXPECT_EQ(List->Count(), 0);
    EXPECT_EQ(List->ItemIndex(), -1);
    List->SetRows(Rows);
    EXPECT_EQ(List->Rows().ToStringList(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(List->Rows().Objects(1), &Objects[1]);
    EXPECT_EQ(List->ItemIndex(), -1);
    List->SetItemIndex(2);
    EXPECT_EQ(List->ItemIndex(), 2);
    for (const int Outside : {3, -1, -5}) {
        List->SetItemIndex(1);
        List->SetItemIndex(Outside);
        EXPECT_EQ(List->ItemIndex(), -1) << Outside;
    }
    List->SetItemIndex(0);
    List->SetRows(Rows);
    EXPECT_EQ(List->ItemIndex(), -1) << "new rows come without a selection";
}

TEST_P(RowListContract, DeletingARowKeepsTheSelectionOnItsRow)
{
    List->SetRows(Rows);
    List->SetItemIndex(2);
    List->DeleteRow(0);
    EXPECT_EQ(List->Rows().ToStringList(), QStringList({"b", "c"}));
    EXPECT_EQ(List->ItemIndex(), 1);
    List->DeleteRow(7);
    List->DeleteRow(-1);
    EXPECT_EQ(List->Count(), 2);
    List->DeleteRow(1);
    EXPECT_EQ(List->ItemIndex(), -1) << "the selected row went";
    EXPECT_EQ(List->Rows().Objects(0), &Objects[1]);
}

INSTANTIATE_TEST_SUITE_P(Lists, RowListContract,
                         testing::Values([]() -> std::unique_ptr<TRowList> { return std::make_unique<TMemoryRowList>(); },
                                         []() -> std::unique_ptr<TRowList> { return std::make_unique<TRowListModel>(); }));

class RowListModels : public DataDirTest {
protected:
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
    TRowListModel Model;
    QAbstractItemModelTester Tester(&Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Add("b", "Privat", 2);
    Add("a", "Arbeit", 1);
    Add("c", "arbeit", 3);
    Items.GetThemeTodos(Model);
    ASSERT_EQ(Model.rowCount(), 3);
    EXPECT_EQ(Model.index(0).data().toString(), "a");
    EXPECT_EQ(Model.index(1).data(TRowListModel::ObjectRole).value<quintptr>(),
              reinterpret_cast<quintptr>(Items.Items[2]));
    EXPECT_EQ(Model.Objects(2), Items.Items[0]);
    EXPECT_EQ(Model.Objects(3), nullptr);

    Model.SetItemIndex(1);
    EXPECT_TRUE(Model.Selection()->isRowSelected(1));
    QSignalSpy Removed(&Model, &QAbstractItemModel::rowsRemoved);
    Items.SetTheme("ARBEIT");
    Items.GetThemeTodos(Model);
    EXPECT_EQ(Model.rowCount(), 2);
    Model.SetItemIndex(1);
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
    Items.GetThemeNames(Model, true);
    ASSERT_EQ(Model.rowCount(), 3);
    const QVariant Expected[] = {QVariant(), QVariant(2), QVariant(1)};
    for (int Row = 0; Row < 3; ++Row)
        EXPECT_EQ(Model.index(Row).data(TThemeNamesModel::CountRole), Expected[Row]) << Row;
    Model.SetThemeItems(nullptr);
    EXPECT_FALSE(Model.index(1).data(TThemeNamesModel::CountRole).isValid());
}

}  // namespace
