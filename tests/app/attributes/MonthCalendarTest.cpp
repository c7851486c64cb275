/*
 * Tests the month calendar: TMonthCalendarLayout lays out an 8-column, 9-row grid (week numbers,
 * then Monday to Sunday; month name with arrows, day names, six weeks, year with arrows) as cells
 * with text, colours and rectangles. MonthCalendarHitTest maps a point to a navigation step or a
 * pick, moving the date in place and returning true only for a pick. MonthCalendarStartDate and
 * MonthCalendarDayNumber convert between day numbers and dates, and PaintMonthCalendar draws the
 * layout. The pop-up fixture wires these into a TPopupHintControl: a press hit-tests, and a
 * release after a pick closes the pop-up and takes the date.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "app/attributes/DatePopupState.h"
#include "app/attributes/MonthCalendar.h"

#include "data/ProgramState.h"
#include "library/PopupHintControl.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

// A fixed cell size, so layout and hit tests do not depend on a font.
constexpr int W = 30;
constexpr int H = 20;

// The middle of cell (Column, Row).
QPoint Cell(int Column, int Row)
{
    // No frame offset here: the hit test works in grid coordinates where cell (0, 0) starts at the
    // origin.
    return QPoint(Column * W + W / 2, Row * H + H / 2);
}

// A fixed today keeps the hit and start tests off the clock; it is passed explicitly wherever
// today matters.
const QDate Today(2025, 8, 7);

// ---------------------------------------------------------------- layout

QList<const TMonthCell *> CellsOf(const TMonthCalendarLayout &Layout, TMonthCellKind Kind)
{
    QList<const TMonthCell *> Result;
    for (const TMonthCell &Cell : Layout.Cells()) {
        if (Cell.Kind == Kind)
            Result.append(&Cell);
    }
    return Result;
}

QStringList TextsOf(const TMonthCalendarLayout &Layout, TMonthCellKind Kind)
{
    QStringList Result;
    for (const TMonthCell *Cell : CellsOf(Layout, Kind))
        Result.append(Cell->Text);
    return Result;
}

struct TWeekCase {
    QDate Date;
    QDate FirstDay;
    QStringList Weeks;
};

class MonthCalendarWeeksTest : public testing::TestWithParam<TWeekCase> {};

TEST_P(MonthCalendarWeeksTest, RowsAreIsoWeeksFromTheMondayBeforeTheFirst)
{
    const TWeekCase &Case = GetParam();
    const TMonthCalendarLayout Layout(W, H, Case.Date);
    EXPECT_EQ(TextsOf(Layout, mcWeek), Case.Weeks);
    const QList<const TMonthCell *> Days = CellsOf(Layout, mcDay);
    ASSERT_EQ(Days.size(), 42);
    for (int I = 0; I < 42; ++I) {
        EXPECT_EQ(Days[I]->Date, Case.FirstDay.addDays(I)) << I;
        EXPECT_EQ(Days[I]->Text, QString::number(Case.FirstDay.addDays(I).day())) << I;
        EXPECT_EQ(Days[I]->Rect, QRect((1 + I % 7) * W - 1, (2 + I / 7) * H - 1, W + 1, H + 1)) << I;
    }
    const QList<const TMonthCell *> Weeks = CellsOf(Layout, mcWeek);
    // Each week cell carries the Monday that starts its row.
    for (int I = 0; I < Weeks.size(); ++I)
        EXPECT_EQ(Weeks[I]->Date, Case.FirstDay.addDays(7 * I)) << I;
}

// 1 January 2021 is a Friday, so the grid starts on Monday 28 December 2020, in ISO week 53. 1
// December 2024 is a Sunday, so it starts on 25 November (week 48) and its last row, from 30
// December, is week 1.
INSTANTIATE_TEST_SUITE_P(
    Table, MonthCalendarWeeksTest,
    testing::Values(
        TWeekCase{QDate(2021, 1, 15), QDate(2020, 12, 28), {"53", "1", "2", "3", "4", "5"}},
        TWeekCase{QDate(2024, 12, 1), QDate(2024, 11, 25), {"48", "49", "50", "51", "52", "1"}},
        // A month that starts on a Monday starts the grid.
        TWeekCase{QDate(2021, 3, 31), QDate(2021, 3, 1), {"9", "10", "11", "12", "13", "14"}}));

TEST(MonthCalendarLayoutTest, HeadersAndColours)
{
    const TMonthCalendarLayout Layout(W, H, QDate(2021, 1, 15));
    // Three cells on top (two arrows, month name), eight day names, six week numbers, three on the
    // bottom (two arrows, year) and 42 days.
    EXPECT_EQ(Layout.Cells().size(), 3 + 8 + 6 + 3 + 42);
    EXPECT_EQ(TextsOf(Layout, mcDayName), (QStringList{"KW", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}));
    EXPECT_EQ(TextsOf(Layout, mcMonthName), QStringList{QLocale().monthName(1)});
    EXPECT_EQ(TextsOf(Layout, mcYear), QStringList{"2021"});
    EXPECT_EQ(TextsOf(Layout, mcPrevMonth), QStringList{"<"});
    EXPECT_EQ(TextsOf(Layout, mcNextYear), QStringList{">"});
    // The month name spans columns 1..6 of row 0 and the year the same columns of row 8, with the
    // one-pixel overlap of every cell.
    EXPECT_EQ(CellsOf(Layout, mcMonthName)[0]->Rect, QRect(W - 1, -1, 6 * W + 1, H + 1));
    EXPECT_EQ(CellsOf(Layout, mcYear)[0]->Rect, QRect(W - 1, 8 * H - 1, 6 * W + 1, H + 1));
    // The eighth day name, "So", is red.
    EXPECT_EQ(CellsOf(Layout, mcDayName)[7]->TextColor, clRed);

    const QList<const TMonthCell *> Days = CellsOf(Layout, mcDay);
    const auto ColoursOf = [&](int Index) {
        return std::pair(Days[Index]->Background, Days[Index]->TextColor);
    };
    // Days outside the month are silver, Sundays red, other days plain; the picked day is white on
    // blue.
    EXPECT_EQ(ColoursOf(0), std::pair(clWindow, clSilver));      // 28 December
    EXPECT_EQ(ColoursOf(6), std::pair(clWindow, clRed));         // Sunday 3 January
    EXPECT_EQ(ColoursOf(7), std::pair(clWindow, clWindowText));  // 4 January
    EXPECT_EQ(ColoursOf(18), std::pair(clBlue, clWhite));        // 15 January, the picked day
    EXPECT_EQ(ColoursOf(41), std::pair(clWindow, clSilver));     // Sunday 7 February

    // A picked Sunday is marked as picked.
    const TMonthCalendarLayout Sunday(W, H, QDate(2021, 1, 31));
    // Index 34 is 28 December + 34 days, Sunday 31 January; the picked colours win over the Sunday
    // red.
    EXPECT_EQ(CellsOf(Sunday, mcDay)[34]->Date, QDate(2021, 1, 31));
    EXPECT_EQ(CellsOf(Sunday, mcDay)[34]->Background, clBlue);
    EXPECT_EQ(CellsOf(Sunday, mcDay)[34]->TextColor, clWhite);
}

TEST(MonthCalendarLayoutTest, SizesFollowTheFont)
{
    const QFont Font(QStringLiteral("DejaVu Sans"), 9);
    const QSize Size = TMonthCalendarLayout::CellSize(Font);
    const QFontMetrics Metrics(Font);
    // A cell is as wide as "WW" and as high as a line of the font; the pop-up adds one pixel each
    // way for the closing frame line.
    EXPECT_EQ(Size, QSize(Metrics.horizontalAdvance(QStringLiteral("WW")), Metrics.height()));
    EXPECT_EQ(TMonthCalendarLayout::PopupSize(QSize(W, H)), QSize(8 * W + 1, 9 * H + 1));
}

// ---------------------------------------------------------------- hit test

struct THitCase {
    // Name also becomes the test's name through the lambda closing the table, so it must be a
    // valid identifier.
    const char *Name;
    QDate Date;
    QPoint Point;
    QDate Expected;
    bool Picked;
};

void PrintTo(const THitCase &Case, std::ostream *Out)
{
    *Out << Case.Name;
}

class MonthCalendarHitTestTest : public testing::TestWithParam<THitCase> {};

TEST_P(MonthCalendarHitTestTest, NavigatesOrPicks)
{
    const THitCase &Case = GetParam();
    QDate Date = Case.Date;
    // Date is passed by reference, since the hit test moves it in place and returns whether a day
    // was picked.
    EXPECT_EQ(MonthCalendarHitTest(Case.Point.x(), Case.Point.y(), W, H, Date, Today), Case.Picked);
    EXPECT_EQ(Date, Case.Expected);
}

// A week number picks its Monday and a day picks itself, even outside the month; the month name
// and the year pick today. Month arrows wrap inside the year (January back gives December 2023),
// year arrows step a year, and the day is clipped to the new month's length. Years stay within
// 1900..9999. An invalid date counts as today, so one month on gives 7 September 2025. A point on
// a shared frame line belongs to the earlier cell, left or above; points off the grid change
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, MonthCalendarHitTestTest,
    testing::Values(
        // Picks.
        THitCase{"WeekNumberPicksItsMonday", QDate(2021, 1, 15), Cell(0, 2), QDate(2020, 12, 28), true},
        THitCase{"DayOfThePreviousMonth", QDate(2021, 1, 15), Cell(1, 2), QDate(2020, 12, 28), true},
        THitCase{"DayOfTheNextMonth", QDate(2021, 1, 15), Cell(7, 7), QDate(2021, 2, 7), true},
        THitCase{"DayOfTheMonth", QDate(2021, 1, 15), Cell(3, 4), QDate(2021, 1, 13), true},
        THitCase{"MonthNamePicksToday", QDate(2021, 3, 15), Cell(3, 0), Today, true},
        THitCase{"YearPicksToday", QDate(2021, 3, 15), Cell(5, 8), Today, true},
        // Navigation.
        THitCase{"MonthBackStaysInTheYear", QDate(2023, 1, 15), Cell(0, 0), QDate(2023, 12, 15), false},
        THitCase{"MonthOnStaysInTheYear", QDate(2023, 12, 15), Cell(7, 0), QDate(2023, 1, 15), false},
        THitCase{"YearBack", QDate(2023, 12, 15), Cell(0, 8), QDate(2022, 12, 15), false},
        THitCase{"YearOn", QDate(2023, 12, 15), Cell(7, 8), QDate(2024, 12, 15), false},
        THitCase{"DayClippedToTheMonth", QDate(2023, 3, 31), Cell(7, 0), QDate(2023, 4, 30), false},
        THitCase{"DayClippedToFebruary", QDate(2023, 1, 31), Cell(7, 0), QDate(2023, 2, 28), false},
        THitCase{"LeapDayKept", QDate(2024, 1, 31), Cell(7, 0), QDate(2024, 2, 29), false},
        THitCase{"LeapDayClippedNextYear", QDate(2024, 2, 29), Cell(7, 8), QDate(2025, 2, 28), false},
        THitCase{"YearNotBefore1900", QDate(1900, 6, 15), Cell(0, 8), QDate(1900, 6, 15), false},
        THitCase{"YearNotAfter9999", QDate(9999, 6, 15), Cell(7, 8), QDate(9999, 6, 15), false},
        THitCase{"NoDayAfter9999", QDate(9999, 12, 15), Cell(7, 7), QDate(9999, 12, 31), true},
        THitCase{"InvalidDateStandsForToday", QDate(), Cell(7, 0), QDate(2025, 9, 7), false},
        // Frame lines belong to one cell: the earlier one.
        THitCase{"TopLeftCorner", QDate(2023, 5, 10), QPoint(-1, -1), QDate(2023, 4, 10), false},
        THitCase{"LineOfArrowAndMonthName", QDate(2023, 5, 10), QPoint(W - 1, 5), QDate(2023, 4, 10),
                 false},
        THitCase{"LineOfMonthNameAndArrow", QDate(2023, 5, 10), QPoint(7 * W - 1, 5), Today, true},
        THitCase{"LineOfLastWeekAndYear", QDate(2023, 5, 10), QPoint(3 * W, 8 * H - 1), Today, true},
        THitCase{"LineOfDayNamesAndFirstWeek", QDate(2023, 5, 10), QPoint(3 * W, 2 * H - 1),
                 QDate(2023, 5, 10), false},
        THitCase{"LineOfTwoDays", QDate(2021, 1, 15), QPoint(3 * W - 1, 4 * H + 5), QDate(2021, 1, 12),
                 true},
        // Nothing hit: nothing picked, nothing changed.
        THitCase{"DayNames", QDate(2023, 5, 10), Cell(2, 1), QDate(2023, 5, 10), false},
        THitCase{"WeekHeader", QDate(2023, 5, 10), Cell(0, 1), QDate(2023, 5, 10), false},
        THitCase{"RightOfTheGrid", QDate(2023, 5, 10), QPoint(8 * W, 3 * H), QDate(2023, 5, 10),
                 false},
        THitCase{"BelowTheGrid", QDate(2023, 5, 10), QPoint(3 * W, 9 * H), QDate(2023, 5, 10), false},
        THitCase{"AboveAndLeft", QDate(2023, 5, 10), QPoint(-2, -2), QDate(2023, 5, 10), false}),
    [](const testing::TestParamInfo<THitCase> &Info) { return std::string(Info.param.Name); });

TEST(MonthCalendarStartTest, TodayForNoDateElseTheDate)
{
    // -1 means no date and gives today; 0 is 30 December 1899 and 45000 is 15 March 2023, which
    // converts back to 45000; without a today argument the current date is used.
    EXPECT_EQ(MonthCalendarStartDate(-1, Today), Today);
    EXPECT_EQ(MonthCalendarStartDate(0, Today), QDate(1899, 12, 30));
    EXPECT_EQ(MonthCalendarStartDate(45000, Today), QDate(2023, 3, 15));
    EXPECT_EQ(MonthCalendarDayNumber(QDate(2023, 3, 15)), 45000);
    EXPECT_EQ(MonthCalendarStartDate(-1), QDate::currentDate());
}

// ---------------------------------------------------------------- in the pop-up

// A month calendar in a pop-up panel, wired as the date fields wire it:
// the picked date is the outgoing date global, a press is hit-tested and
// a release after a pick closes the panel and takes the date.
class MonthCalendarPopupTest : public testing::Test {
protected:
    void SetUp() override
    {
        Window.setGeometry(50, 50, 500, 450);
        Other = new QPushButton(QStringLiteral("Anderswo"), &Window);
        Other->setGeometry(380, 400, 100, 30);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));

        // The cell size is taken from the font set here, so At and the drawing agree on where
        // cells lie.
        Calendar.SetFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        Calendar.SetColor(clInfoBk);
        Size = TMonthCalendarLayout::CellSize(Calendar.Font());
        Calendar.OnPaint = [this](TObject *) {
            // Paints whatever OutDatePopupDate holds, so a navigation only shows after a repaint.
            PaintMonthCalendar(*Calendar.Canvas(), Size.width(), Size.height(), OutDatePopupDate);
        };
        // Clearing CloseFlag keeps the control from closing on its own click, which leaves closing
        // to OnMouseUp after a pick.
        Calendar.OnClick = [](TObject *, const QPoint &, bool &CloseFlag) { CloseFlag = false; };
        Calendar.OnMouseDown = [this](TObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
            // Each press stores whether it picked a day and repaints, so navigation shows at once.
            PopupDayHit = MonthCalendarHitTest(X, Y, Size.width(), Size.height(), OutDatePopupDate);
            Calendar.Invalidate();
        };
        Calendar.OnMouseUp = [this](TObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            // A release after a navigation or a miss keeps the pop-up open and takes nothing.
            if (!PopupDayHit)
                return;
            Calendar.ClosePopup();
            Taken.append(MonthCalendarDayNumber(OutDatePopupDate));
        };
    }

    void TearDown() override { Calendar.ClosePopup(); }

    void Open(int DayNumber)
    {
        // PopupDayHit is cleared on each opening so an earlier pick cannot count for this one.
        OutDatePopupDate = MonthCalendarStartDate(DayNumber);
        PopupDayHit = false;
        const QSize Outer = TMonthCalendarLayout::PopupSize(Size);
        ASSERT_TRUE(Calendar.ShowPopup(100, 80, Outer.width(), Outer.height()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Calendar.PopupHint()));
    }

    // The middle of cell (Column, Row) in the panel's window.
    QPoint At(int Column, int Row) const
    {
        // One pixel for the pop-up's frame, since its first client pixel is (1, 1).
        return QPoint(Column * Size.width() + Size.width() / 2 + 1,
                      Row * Size.height() + Size.height() / 2 + 1);
    }

    void Click(int Column, int Row)
    {
        QTest::mousePress(Calendar.PopupHint(), Qt::LeftButton, {}, At(Column, Row));
        QTest::mouseRelease(Calendar.PopupHint(), Qt::LeftButton, {}, At(Column, Row));
    }

    QWidget Window;
    QPushButton *Other = nullptr;
    TPopupHintControl Calendar;
    QSize Size;
    // Day numbers taken, in the order the releases took them.
    QList<int> Taken;
};

TEST_F(MonthCalendarPopupTest, OpensOnTodayForNoDateElseOnTheDate)
{
    Open(-1);
    EXPECT_EQ(OutDatePopupDate, QDate::currentDate());
    Calendar.ClosePopup();
    Open(MonthCalendarDayNumber(QDate(2023, 3, 15)));
    EXPECT_EQ(OutDatePopupDate, QDate(2023, 3, 15));
}

TEST_F(MonthCalendarPopupTest, NavigationKeepsItOpenAndADayClosesIt)
{
    Open(MonthCalendarDayNumber(QDate(2023, 3, 31)));
    // 31 March 2023 goes to 30 April, then the year-back arrow to 30 April 2022.
    Click(7, 0);
    EXPECT_TRUE(Calendar.Showing());
    EXPECT_EQ(OutDatePopupDate, QDate(2023, 4, 30));
    Click(0, 8);
    EXPECT_EQ(OutDatePopupDate, QDate(2022, 4, 30));
    EXPECT_TRUE(Taken.isEmpty());

    // The day names pick nothing: the shown date is not taken.
    Click(3, 1);
    EXPECT_TRUE(Calendar.Showing());
    EXPECT_FALSE(PopupDayHit);
    EXPECT_TRUE(Taken.isEmpty());

    // April 2022 starts on a Friday: the grid starts on Monday 28 March.
    Click(3, 3);
    EXPECT_FALSE(Calendar.Showing());
    EXPECT_EQ(Taken, QList<int>{MonthCalendarDayNumber(QDate(2022, 4, 6))});
}

// A navigation leaves PopupDayHit false, so the outside click closes the pop-up without taking a
// date.
TEST_F(MonthCalendarPopupTest, ClickOutsideTakesNothing)
{
    Open(MonthCalendarDayNumber(QDate(2023, 3, 15)));
    Click(7, 0);
    QTest::mousePress(Other, Qt::LeftButton, {}, Other->rect().center());
    QTest::mouseRelease(Other, Qt::LeftButton, {}, Other->rect().center());
    EXPECT_FALSE(Calendar.Showing());
    EXPECT_FALSE(PopupDayHit);
    EXPECT_TRUE(Taken.isEmpty());
}

TEST_F(MonthCalendarPopupTest, DrawsTheMonthWithThePickedDay)
{
    Open(MonthCalendarDayNumber(QDate(2021, 1, 15)));
    const QImage Image = Calendar.PopupHint()->grab().toImage();
    const int CW = Size.width();
    const int CH = Size.height();

    // The colours found inside cell (Column, Row), off its frame.
    const auto ColoursIn = [&](int Column, int Row) {
        QSet<QRgb> Colours;
        for (int Y = Row * CH + 1; Y < (Row + 1) * CH - 1; ++Y) {
            for (int X = Column * CW + 1; X < (Column + 1) * CW - 1; ++X)
                Colours.insert(Image.pixel(X, Y) & 0xFFFFFF);
        }
        return Colours;
    };
    // Only RGB is compared, as the grab's alpha is not of interest.
    const auto Rgb = [](TColor Color) { return ColorToQColor(Color).rgb() & 0xFFFFFF; };
    // The panel's first client pixel is (1, 1); cells start one pixel before.
    const auto Background = [&](int Column, int Row) {
        // Reads a cell's first pixel off its frame, which holds its background.
        return Image.pixel(Column * CW + 1, Row * CH + 1) & 0xFFFFFF;
    };

    EXPECT_EQ(Background(3, 0), Rgb(clInfoBk));
    // The day-name row and the week-number column have a light grey background; the month-name row
    // and the year row use the control's colour.
    EXPECT_EQ(Background(2, 1), Rgb(RGBToColor(0xE6, 0xE6, 0xE6)));
    EXPECT_EQ(Background(0, 4), Rgb(RGBToColor(0xE6, 0xE6, 0xE6)));
    EXPECT_EQ(Background(3, 8), Rgb(clInfoBk));

    // 15 January: blue with white text.
    EXPECT_EQ(Background(5, 4), Rgb(clBlue));
    EXPECT_TRUE(ColoursIn(5, 4).contains(Rgb(clWhite)));
    // 28 December: silver; Sunday 10 January: red; 13 January: plain text.
    EXPECT_EQ(Background(1, 2), Rgb(clWindow));
    EXPECT_TRUE(ColoursIn(1, 2).contains(Rgb(clSilver)));
    EXPECT_TRUE(ColoursIn(7, 3).contains(Rgb(clRed)));
    EXPECT_TRUE(ColoursIn(3, 4).contains(Rgb(clWindowText)));
    EXPECT_FALSE(ColoursIn(3, 4).contains(Rgb(clRed)));
    EXPECT_TRUE(ColoursIn(7, 1).contains(Rgb(clRed)));  // "So"

    // Frames: one black line shared by neighbouring cells.
    EXPECT_EQ(Image.pixel(3 * CW, 4 * CH + CH / 2) & 0xFFFFFF, Rgb(clBlack));
    EXPECT_EQ(Image.pixel(3 * CW + CW / 2, 4 * CH) & 0xFFFFFF, Rgb(clBlack));

    // Another month paints the picked day where it now lies.
    Click(7, 0);
    const QImage February = Calendar.PopupHint()->grab().toImage();
    EXPECT_EQ(February.pixel(1 * CW + 1, 4 * CH + 1) & 0xFFFFFF, Rgb(clBlue));  // Monday 15 February
    EXPECT_EQ(February.pixel(5 * CW + 1, 4 * CH + 1) & 0xFFFFFF, Rgb(clWindow));
}

}  // namespace
