/*
 * Tests TPopupControl, which shows its items in a TPopupList popup window with rows of a fixed
 * height. The fixture builds on PopupWindowTest from the shared fixture header. It sets 17-pixel
 * rows and records ItemIndex at every OnChange. Helpers fill the items, open the list at Origin,
 * and aim the pointer or the wheel at a row of the client area. The tests cover window size and
 * placement, scrolling by wheel and by ItemIndex, choosing with the mouse, closing, and drawing,
 * including an owner-draw handler.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "library/PopupControl.h"

#include "common/PopupFixture.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The list opens at this screen point in every test.
const QPoint Origin(100, 100);

class PopupControlTest : public PopupWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PopupWindowTest::SetUp());
        // Every expected height and row position below is a multiple of this 17.
        Popup.SetItemHeight(17);
        Popup.OnChange = [this](TObject *Sender) {
            EXPECT_EQ(Sender, static_cast<TObject *>(&Popup));
            // Reads ItemIndex at the moment of the change, so Changes lists the row that was
            // chosen.
            Changes.append(Popup.ItemIndex());
        };
    }

    void TearDown() override
    {
        // Handlers that capture a test's local variables are cleared before Hide, because those
        // variables are gone by the time TearDown runs.
        Popup.OnShow = nullptr;
        Popup.OnHide = nullptr;
        Popup.OnDrawItem = nullptr;
        Popup.Hide();
    }

    void Fill(int Count)
    {
        Popup.Items().BeginUpdate();
        Popup.Items().Clear();
        for (int I = 0; I < Count; ++I)
            Popup.Items().Add(QStringLiteral("Eintrag %1").arg(I));
        Popup.Items().EndUpdate();
    }

    void Open(int Width = 120, int MaxHeight = 250, bool Widen = false, int ExtraWidth = 0,
              const QWidget *Bounds = nullptr)
    {
        // The arguments are the top-left screen point, the width, the maximum height, an optional
        // bounding widget, whether to widen to the longest item, and an extra width.
        ASSERT_TRUE(Popup.Show(Origin.x(), Origin.y(), Width, MaxHeight, Bounds, Widen, ExtraWidth));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(List()));
    }

    TPopupList *List() const { return Popup.PopupList(); }

    // The point in the list window over row Row of the client area.
    QPoint RowPoint(int Row) const
    {
        const QRect Client = List()->ClientRect();
        // The point is 10 pixels in and 5 pixels down into visible row Row. For example, row 2
        // sits at client top + 2 * 17 + 5 = client top + 39.
        return QPoint(Client.left() + 10, Client.top() + Row * List()->ItemHeight() + 5);
    }

    // Moves the pointer onto row Row, making sure that it moves.
    void Hover(int Row)
    {
        // A move to the point the pointer is already on may produce no event, so the first step
        // lands one pixel aside.
        QTest::mouseMove(List(), RowPoint(Row) + QPoint(1, 0));
        QTest::mouseMove(List(), RowPoint(Row));
    }

    void Wheel(int Delta)
    {
        const QPoint At = RowPoint(0);
        // The vertical angle delta is 120 per wheel notch, and negative values scroll down.
        QWheelEvent Event(At, List()->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(List(), &Event);
    }

    TPopupControl Popup;
    QList<int> Changes;
};

// ---------------------------------------------------------------- size

struct THeightCase {
    int Count;
    int MaxHeight;
    // This is the outer window height: rows times 17, plus 2 for the frame.
    int Height;
    int ShowItems;
    bool Scrolls;
};

class PopupHeightTest : public PopupControlTest, public testing::WithParamInterface<THeightCase> {};

TEST_P(PopupHeightTest, TakesWholeRowsUpToTheLimit)
{
    const THeightCase &Case = GetParam();
    Fill(Case.Count);
    Open(120, Case.MaxHeight);
    EXPECT_EQ(List()->geometry(), QRect(Origin, QSize(120, Case.Height)));
    EXPECT_EQ(List()->ShowItems(), Case.ShowItems);
    EXPECT_EQ(List()->findChild<QScrollBar *>()->isVisible(), Case.Scrolls);
    EXPECT_EQ(List()->TopIndex(), 0);
}

// With a 250-pixel limit, (250 - 2) / 17 rounds down to 14 rows, so 15 or more items need the
// scroll bar. A 10-pixel limit still gives one row, with a scroll bar for 5 items.
INSTANTIATE_TEST_SUITE_P(Table, PopupHeightTest,
                         testing::Values(THeightCase{5, 250, 5 * 17 + 2, 5, false},
                                         THeightCase{30, 250, 14 * 17 + 2, 14, true},
                                         THeightCase{14, 250, 14 * 17 + 2, 14, false},
                                         THeightCase{15, 250, 14 * 17 + 2, 14, true},
                                         // Never less than one row, also when empty.
                                         THeightCase{0, 250, 17 + 2, 1, false},
                                         THeightCase{5, 10, 17 + 2, 1, true}));

TEST_F(PopupControlTest, WidensToTheLongestItem)
{
    Fill(3);
    Popup.Items().SetStrings(1, QStringLiteral("Ein recht langer Eintrag der Liste"));
    // The measured text width plus 8 must exceed 60, or widening would have nothing to show.
    const int TextWidth = QFontMetrics(List()->font()).horizontalAdvance(Popup.Items().Strings(1));
    ASSERT_GT(TextWidth + 8, 60);

    Open(60, 250, true, 5);
    // The widened client width is the text width + 8 + the extra width of 5, and the window adds 2
    // for its frame.
    EXPECT_EQ(List()->ClientRect().width(), TextWidth + 8 + 5);
    EXPECT_EQ(List()->width(), TextWidth + 8 + 5 + 2);
    Popup.Hide();

    Open(60, 250, false);
    EXPECT_EQ(List()->width(), 60);
    Popup.Hide();

    // Wide enough already: the client area takes the width.
    Open(TextWidth + 100, 250, true);
    EXPECT_EQ(List()->ClientRect().width(), TextWidth + 100);
}

TEST_F(PopupControlTest, StaysInsideTheBoundingWindow)
{
    Fill(5);
    const QRect Bounds = Window.frameGeometry();
    // Opened 20 pixels left of the right edge and 10 above the bottom, the list is pushed back so
    // its bottom-right corner lands on the window's.
    ASSERT_TRUE(Popup.Show(Bounds.right() - 20, Bounds.bottom() - 10, 120, 250, &Window, false, 0));
    EXPECT_EQ(List()->geometry().right(), Bounds.right());
    EXPECT_EQ(List()->geometry().bottom(), Bounds.bottom());
    Popup.Hide();

    // Opened above and to the left of the window, the list is moved onto the window's top-left
    // corner.
    ASSERT_TRUE(Popup.Show(Bounds.left() - 30, Bounds.top() - 30, 120, 250, &Window, false, 0));
    EXPECT_EQ(List()->geometry().topLeft(), Bounds.topLeft());
}

// ---------------------------------------------------------------- scrolling

TEST_F(PopupControlTest, WheelScrollsOneRowPerNotchWithinTheItems)
{
    Fill(30);
    Open();
    Wheel(-120);
    EXPECT_EQ(List()->TopIndex(), 1);
    // A three-notch event also moves by only one row, so scrolling goes one row per wheel event.
    Wheel(-360);
    EXPECT_EQ(List()->TopIndex(), 2);
    Wheel(120);
    Wheel(120);
    Wheel(120);
    // Three steps up from row 2 stop at 0.
    EXPECT_EQ(List()->TopIndex(), 0);
    for (int I = 0; I < 40; ++I)
        Wheel(-120);
    // 30 items with 14 rows shown let the top row reach 16 at most, and the scroll bar follows.
    EXPECT_EQ(List()->TopIndex(), 30 - 14);
    EXPECT_EQ(List()->findChild<QScrollBar *>()->value(), 30 - 14);
}

TEST_F(PopupControlTest, TopRowNeverLeavesTheItems)
{
    // An empty list shows one row: scrolling must not move it.
    Fill(0);
    Open();
    Wheel(-120);
    EXPECT_EQ(List()->TopIndex(), 0);
    Wheel(120);
    EXPECT_EQ(List()->TopIndex(), 0);
    Popup.Hide();

    // Items that shrink while the list is open.
    Fill(30);
    Open();
    for (int I = 0; I < 40; ++I)
        Wheel(-120);
    ASSERT_EQ(List()->TopIndex(), 16);
    // Cutting to 20 items clamps the top row to 20 - 14 = 6. Two items, fewer than the 14 rows,
    // give 0.
    List()->SetItems(Popup.Items().ToStringList().mid(0, 20));
    EXPECT_EQ(List()->TopIndex(), 20 - 14);
    List()->SetItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(List()->TopIndex(), 0);
    Wheel(-120);
    EXPECT_EQ(List()->TopIndex(), 0);
}

TEST_F(PopupControlTest, ItemIndexScrollsItIntoView)
{
    Fill(30);
    Open();
    Popup.SetItemIndex(20);
    EXPECT_EQ(List()->TopIndex(), 16);  // as far as the end allows
    Popup.SetItemIndex(29);
    EXPECT_EQ(List()->TopIndex(), 16);
    Popup.SetItemIndex(18);  // visible already
    EXPECT_EQ(List()->TopIndex(), 16);
    Popup.SetItemIndex(3);
    // An index above the top row scrolls up so that it becomes the top row.
    EXPECT_EQ(List()->TopIndex(), 3);
    // -1 removes the highlight and returns to the top.
    Popup.SetItemIndex(-1);
    EXPECT_EQ(List()->TopIndex(), 0);
    EXPECT_EQ(Popup.ItemIndex(), -1);

    Popup.SetItemIndex(5);
    Popup.SetItemIndex(30);
    // Both 30, past the last item, and -2 are ignored, leaving 5.
    Popup.SetItemIndex(-2);
    EXPECT_EQ(Popup.ItemIndex(), 5);
}

TEST_F(PopupControlTest, RefusesAnItemHeightBelowOne)
{
    Popup.SetItemHeight(0);
    EXPECT_EQ(Popup.ItemHeight(), 17);
    Popup.SetItemHeight(-4);
    EXPECT_EQ(Popup.ItemHeight(), 17);
    Popup.SetItemHeight(1);
    EXPECT_EQ(Popup.ItemHeight(), 1);
}

TEST_F(PopupControlTest, FontSetsTheRowHeight)
{
    const QFont Font(QStringLiteral("DejaVu Sans"), 20);
    Popup.SetFont(Font);
    // The row height follows the font: its line height plus 4.
    EXPECT_EQ(Popup.ItemHeight(), QFontMetrics(Font).height() + 4);
}

TEST_F(PopupControlTest, ChangedItemsDropTheHighlight)
{
    Fill(5);
    Popup.SetItemIndex(2);
    // Any change to the items clears the highlight and is passed on to the list.
    Popup.Items().Add(QStringLiteral("neu"));
    EXPECT_EQ(Popup.ItemIndex(), -1);
    EXPECT_EQ(List()->Items().size(), 6);
}

// ---------------------------------------------------------------- mouse

TEST_F(PopupControlTest, PicksTheRowUnderThePointer)
{
    Fill(5);
    Open();
    // The list opens as the application's active popup.
    EXPECT_EQ(QApplication::activePopupWidget(), List());
    Hover(1);
    EXPECT_EQ(Popup.ItemIndex(), 1);
    Hover(3);
    EXPECT_EQ(Popup.ItemIndex(), 3);
    // Hovering moves the highlight without calling OnChange.
    EXPECT_TRUE(Changes.isEmpty());

    Click(List(), RowPoint(3));
    EXPECT_EQ(Changes, QList<int>{3});
    EXPECT_FALSE(List()->isVisible());
    EXPECT_FALSE(Popup.Showing());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Choosing a row closes the list and leaves no popup or mouse grab behind.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(PopupControlTest, PicksTheRowOfAScrolledList)
{
    Fill(30);
    Open();
    Hover(2);
    for (int I = 0; I < 3; ++I)
        Wheel(-120);
    // After hovering row 2 and scrolling three rows, row 2 of the window holds item 2 + 3 = 5.
    Click(List(), RowPoint(2));
    EXPECT_EQ(Changes, QList<int>{5});
}

TEST_F(PopupControlTest, ClickOnAnEmptyListChangesNothing)
{
    Fill(0);
    Open();
    // The one row shown for an empty list holds no item, so clicking it closes the list without a
    // change.
    Click(List(), RowPoint(0));
    EXPECT_FALSE(List()->isVisible());
    EXPECT_TRUE(Changes.isEmpty());
}

TEST_F(PopupControlTest, ClickOutsideOnlyCloses)
{
    Fill(5);
    Popup.SetItemIndex(1);
    Open();
    Hover(4);
    ASSERT_EQ(Popup.ItemIndex(), 4);
    QTest::mouseMove(Other, Other->rect().center());
    // Moving the pointer off the list keeps the last highlighted row.
    EXPECT_EQ(Popup.ItemIndex(), 4);

    Click(Other, Other->rect().center());
    EXPECT_FALSE(List()->isVisible());
    EXPECT_FALSE(Popup.Showing());
    EXPECT_TRUE(Changes.isEmpty());
    EXPECT_EQ(Popup.ItemIndex(), 4);
    // The click that closed the list goes nowhere else.
    EXPECT_EQ(OtherPresses, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(PopupControlTest, ClickOnTheBorderKeepsTheListOpen)
{
    Fill(5);
    Open();
    // x 0 is the frame, not the client area, so the list stays open.
    Click(List(), QPoint(0, 10));
    EXPECT_TRUE(List()->isVisible());
    EXPECT_TRUE(Changes.isEmpty());
}

// ---------------------------------------------------------------- showing

TEST_F(PopupControlTest, HideReleasesTheMouse)
{
    QStringList Events;
    Popup.OnShow = [&](TObject *) { Events.append(QStringLiteral("show")); };
    Popup.OnHide = [&](TObject *) { Events.append(QStringLiteral("hide")); };
    Fill(5);
    Open();
    EXPECT_TRUE(Popup.Showing());
    Open();  // again while open: closed first
    // Opening while already open hides the list first, so OnHide falls between the two OnShow
    // calls.
    EXPECT_EQ(Events, (QStringList{"show", "hide", "show"}));
    EXPECT_TRUE(List()->isVisible());

    Popup.Hide();
    EXPECT_FALSE(Popup.Showing());
    EXPECT_FALSE(List()->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(Changes.isEmpty());
}

TEST_F(PopupControlTest, EscapeClosesLikeAClickOutside)
{
    Fill(5);
    Open();
    Hover(2);
    // Escape closes the list without calling OnChange, even though row 2 is highlighted.
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_FALSE(List()->isVisible());
    EXPECT_FALSE(Popup.Showing());
    EXPECT_TRUE(Changes.isEmpty());
}

// ---------------------------------------------------------------- drawing

TEST_F(PopupControlTest, DrawsTheHighlightedRowWhiteOnNavy)
{
    Fill(5);
    Open();
    Hover(2);
    const QImage Image = List()->grab().toImage();
    const QPoint Corner = List()->ClientRect().topLeft();
    // Row 2 is highlighted in navy, row 1 keeps the window colour, and the corner pixel is the
    // frame.
    EXPECT_EQ(QColor(Image.pixel(Corner + QPoint(0, 2 * 17))), ColorToQColor(clNavy));
    EXPECT_EQ(QColor(Image.pixel(Corner + QPoint(0, 1 * 17))), ColorToQColor(clWindow));
    EXPECT_EQ(QColor(Image.pixel(0, 0)), ColorToQColor(clWindowFrame));
}

TEST_F(PopupControlTest, OwnerDrawingGetsEveryVisibleRow)
{
    Fill(30);
    QList<int> Drawn;
    Popup.OnDrawItem = [&](TObject *Sender, int Index, const QRect &Rect) {
        EXPECT_EQ(Sender, static_cast<TObject *>(&Popup));
        QPainter *Canvas = List()->Canvas();
        ASSERT_NE(Canvas, nullptr);
        EXPECT_EQ(Rect.height(), 17);
        // The brush is already set before the handler runs: navy for the highlighted item, the
        // window colour for the others.
        EXPECT_EQ(Canvas->brush().color(), ColorToQColor(Index == Popup.ItemIndex() ? clNavy : clWindow));
        Canvas->fillRect(Rect, Index % 2 ? Qt::green : Qt::yellow);
        Drawn.append(Index);
    };
    Open();
    Popup.SetItemIndex(3);
    // The records are cleared so that only the repaint from the grab counts. With 30 items, all 14
    // visible rows must be drawn.
    Drawn.clear();
    const QImage Image = List()->grab().toImage();
    for (int I = 0; I < 14; ++I)
        EXPECT_TRUE(Drawn.contains(I)) << I;
    const QPoint Corner = List()->ClientRect().topLeft();
    // The handler's own fill replaces the default: even rows yellow, odd rows green.
    EXPECT_EQ(QColor(Image.pixel(Corner + QPoint(3, 0 * 17 + 3))), QColor(Qt::yellow));
    EXPECT_EQ(QColor(Image.pixel(Corner + QPoint(3, 1 * 17 + 3))), QColor(Qt::green));
    // Canvas is available only during drawing.
    EXPECT_EQ(List()->Canvas(), nullptr);
}

}  // namespace
