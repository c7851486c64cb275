/*
 * Tests TListBox, a list widget whose rows come from a TStringList and keep each string's attached
 * object, with at most one selected row and a fixed row height. Each test builds its own list,
 * fills it with SetRows and selects through SetItemIndex. Row geometry is checked through ItemRect
 * and ItemAt, and user input through the OnMouseDown, OnMouseUp and OnClick callbacks. The last
 * test checks the free function RowBackground, which picks a row colour from three flags and the
 * list's colour.
 */
#include "app/main/ListBox.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// An empty subclass gives each row an object of its own, so the test can compare the addresses
// that come back.
class TRowObject : public TObject {};

TEST(ListBox, RowsKeepTheirObjectsAndOneSelection)
{
    TListBox List;
    List.resize(200, 200);
    // At 20 pixels per row, row r spans y 20*r to 20*r+19, so row 2's rect starts at y 40 and is
    // as wide as the viewport.
    List.SetItemHeight(20);
    TRowObject A, B, C;
    TStringList Rows;
    Rows.Add("a", &A);
    Rows.Add("b", &B);
    Rows.Add("c", &C);
    // A fresh fill leaves no row selected, so ItemIndex reads -1.
    List.SetRows(Rows);
    EXPECT_EQ(List.Count(), 3);
    EXPECT_EQ(List.ItemIndex(), -1);
    EXPECT_EQ(List.Objects(1), &B);
    EXPECT_EQ(List.ItemRect(2), QRect(0, 40, List.viewport()->width(), 20));

    List.SetItemIndex(2);
    EXPECT_EQ(List.ItemIndex(), 2);
    EXPECT_EQ(List.selectionModel()->selectedIndexes().size(), 1);
    for (const int Outside : {3, -1, -5}) {
        // Row 1 is selected before each out-of-range index, so the check proves that a bad index
        // clears an existing selection rather than being ignored.
        List.SetItemIndex(1);
        List.SetItemIndex(Outside);
        EXPECT_EQ(List.ItemIndex(), -1) << Outside;
        EXPECT_TRUE(List.selectionModel()->selectedIndexes().isEmpty()) << Outside;
    }
    List.SetItemIndex(0);
    // Filling the list again drops the selection, even when the same rows come back.
    List.SetRows(Rows);
    EXPECT_EQ(List.ItemIndex(), -1);
}

TEST(ListBox, ARowSelectedWhileHiddenIsInViewOnceShown)
{
    TListBox List;
    List.resize(200, 200);
    List.SetItemHeight(20);
    TStringList Rows;
    for (int Row = 0; Row < 100; ++Row)
        Rows.Add(QString::number(Row));
    List.SetRows(Rows);
    const auto InView = [&List](int Row) {
        const QRect Rect = List.ItemRect(Row);
        return Rect.top() >= 0 && Rect.bottom() < List.viewport()->height();
    };
    // Row 80 starts at y 1600, far below the 200-pixel viewport, so it can only be in view if the
    // list scrolls to it once it is shown.
    List.SetItemIndex(80);
    List.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&List));
    EXPECT_TRUE(InView(80)) << List.ItemRect(80).y();

    // Row 3 lies above the area the list scrolled to for row 80.
    List.SetItemIndex(3);
    EXPECT_TRUE(InView(3)) << "a shown list scrolls at once";
}

TEST(ListBox, PressBelowTheLastRowKeepsTheSelection)
{
    TListBox List;
    List.resize(200, 200);
    List.SetItemHeight(20);
    TStringList Rows;
    Rows.Add("a");
    Rows.Add("b");
    List.SetRows(Rows);
    List.show();
    int Downs = 0;
    int Clicks = 0;
    List.OnMouseDown = [&](TObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++Downs; };
    List.OnClick = [&](TObject *) { ++Clicks; };

    // y 30 falls inside row 1 (y 20 to 39).
    QTest::mouseClick(List.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    EXPECT_EQ(List.ItemIndex(), 1);
    // y 150 is below the last row, which ends at y 39, so ItemAt gives -1 and the press leaves row
    // 1 selected.
    QTest::mouseClick(List.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 150));
    EXPECT_EQ(List.ItemIndex(), 1);
    EXPECT_EQ(List.ItemAt(50, 150), -1);
    // Both presses reach OnMouseDown, but neither press fires OnClick, not even the first one,
    // which changed the selection.
    EXPECT_EQ(Downs, 2);
    EXPECT_EQ(Clicks, 0);

    // Keys that move the selection click; keys that do not move it do not.
    QTest::keyClick(&List, Qt::Key_Up);
    EXPECT_EQ(List.ItemIndex(), 0);
    // Row 0 is already the top row, so this Up moves nothing and Clicks stays at the one Up that
    // did move the selection.
    QTest::keyClick(&List, Qt::Key_Up);
    EXPECT_EQ(List.ItemIndex(), 0);
    EXPECT_EQ(Clicks, 1);
}

TEST(ListBox, OnlyTheLeftButtonSelectsAndEveryButtonIsReported)
{
    TListBox List;
    List.resize(200, 200);
    List.SetItemHeight(20);
    TStringList Rows;
    Rows.Add("a");
    Rows.Add("b");
    List.SetRows(Rows);
    List.SetItemIndex(0);
    List.show();
    QList<Qt::MouseButton> Downs;
    QList<Qt::MouseButton> Ups;
    List.OnMouseDown = [&](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) { Downs << Button; };
    List.OnMouseUp = [&](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) { Ups << Button; };
    // Right and middle presses on row 1 must leave row 0 selected.
    for (const Qt::MouseButton Button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(List.viewport(), Button, Qt::NoModifier, QPoint(50, 30));
        EXPECT_EQ(List.ItemIndex(), 0) << Button;
    }
    QTest::mouseClick(List.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    EXPECT_EQ(List.ItemIndex(), 1);
    // Each button is recorded in the order it was pressed, by both the down and the up callbacks.
    const QList<Qt::MouseButton> Expected = {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton};
    EXPECT_EQ(Downs, Expected);
    EXPECT_EQ(Ups, Expected);
}

TEST(ListBox, RowsAreRemovedOneByOne)
{
    TListBox List;
    TStringList Rows;
    for (const char *Text : {"a", "b", "c"})
        Rows.Add(Text);
    List.SetRows(Rows);
    List.SetItemIndex(2);
    // Removing a row above the selection shifts the selected row "c" from index 2 down to 1.
    List.DeleteRow(0);
    EXPECT_EQ(List.Rows().ToStringList(), QStringList({"b", "c"}));
    EXPECT_EQ(List.ItemIndex(), 1) << "the selection stays on its row";
    List.DeleteRow(1);
    EXPECT_EQ(List.ItemIndex(), -1) << "the removed row was selected";
    // After two removals only "b" is left, so index 5 is out of range and the count stays 1.
    List.DeleteRow(5);
    EXPECT_EQ(List.Count(), 1);
}

TEST(ListBox, RowBackgroundFollowsCurrentSelectedAndFocus)
{
    // Each flag combination maps to a fixed colour; in the last case, with the first two flags
    // false, the list's own colour passed in is returned unchanged.
    const QColor List(Qt::white);
    EXPECT_EQ(RowBackground(true, true, true, List), ColorToQColor(0xFFE8CD));
    EXPECT_EQ(RowBackground(true, false, false, List), ColorToQColor(0xD9D9D9));
    EXPECT_EQ(RowBackground(false, true, true, List), ColorToQColor(0xFFF3E5));
    EXPECT_EQ(RowBackground(false, true, false, List), ColorToQColor(0xEEEEEE));
    EXPECT_EQ(RowBackground(false, false, true, List), List);
}

}  // namespace
