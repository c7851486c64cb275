/*
 * Tests the parts of the year calendar that need no window: sheet geometry and hit testing, the
 * colours of each day cell, loading and lookup of school holiday periods, day marks computed from
 * entries, and hint text. A single shared Layout with 27 by 17 pixel cells serves all geometry
 * checks, so every expected rectangle is a multiple of W and H. A sheet is eight cells wide (week
 * number, then Monday to Sunday) and eight rows tall (title, day names, up to six weeks). The
 * helpers turn dates into day numbers and own the entries that the mark and hint tests pass
 * around.
 */
#include "app/calendar/CalendarHint.h"
#include "app/calendar/DayMarks.h"
#include "app/calendar/Vacations.h"
#include "app/calendar/YearCalendarLayout.h"

#include "data/ThemeItems.h"
#include "library/core/DateTimeUtils.h"

#include <QFont>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int W = 27;
constexpr int H = 17;
const TYearCalendarLayout Layout(QSize(W, H));

// Counts days from 30 December 1899 as day 0, so 1 January 1900 is day 2; this is the form the
// entries store their dates in.
int DayNumber(const QDate &Date)
{
    return static_cast<int>(Date.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

// Keeps the cells of one kind in their original order, so first() and last() of the day cells are
// day 1 and the last day.
QList<TSheetCell> CellsOf(const QList<TSheetCell> &Cells, TSheetCellKind Kind)
{
    QList<TSheetCell> Result;
    for (const TSheetCell &Cell : Cells) {
        if (Cell.Kind == Kind)
            Result.append(Cell);
    }
    return Result;
}

// The pointer points into Cells and is valid only as long as that list lives.
const TSheetCell *DayCell(const QList<TSheetCell> &Cells, const QDate &Date)
{
    for (const TSheetCell &Cell : Cells) {
        if (Cell.Kind == skDay && Cell.Date == Date)
            return &Cell;
    }
    return nullptr;
}

// Entries that live as long as the fixture.
class Entries {
public:
    TThemeItem *Add(const QString &Name, const QString &Theme, const QDate &In, const QDate &Out = {})
    {
        // An invalid date becomes day number -1, which stands for "no date".
        auto Item = std::make_unique<TThemeItem>(In.isValid() ? DayNumber(In) : -1);
        Item->SetName(Name);
        Item->SetTheme(Theme);
        Item->SetOutDate(Out.isValid() ? DayNumber(Out) : -1);
        FItems.push_back(std::move(Item));
        FList.append(FItems.back().get());
        return FItems.back().get();
    }
    TThemeItem *AddNoDates(const QString &Name)
    {
        TThemeItem *Item = Add(Name, QStringLiteral("T"), QDate());
        Item->SetInDate(-1);
        return Item;
    }
    const QList<TThemeItem *> &List() const { return FList; }

private:
    std::vector<std::unique_ptr<TThemeItem>> FItems;
    QList<TThemeItem *> FList;
};

// Returns every non-zero entry of a 12 by 31 table as a date; both indices count from zero, so
// [1][28] is 29 February.
QList<QDate> Marked(const TDayTable &Table, int Year)
{
    QList<QDate> Result;
    for (int Month = 0; Month < 12; ++Month) {
        for (int Day = 0; Day < 31; ++Day) {
            if (Table[Month][Day] != 0)
                Result.append(QDate(Year, Month + 1, Day + 1));
        }
    }
    return Result;
}

// ---------------------------------------------------------------- geometry

TEST(YearCalendarLayoutTest, CellsFollowTheFontAndTheYearIsTwelveSheets)
{
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(11);
    EXPECT_EQ(TYearCalendarLayout::CellSizeForFont(Font), QSize(27, 17));
    Font.setPixelSize(14);
    EXPECT_EQ(TYearCalendarLayout::CellSizeForFont(Font), QSize(32, 20));

    // The twelve sheets are stacked one under another, 8 rows each, which makes the year 96 rows
    // tall.
    EXPECT_EQ(Layout.Size(), QSize(8 * W, 96 * H));
    EXPECT_EQ(Layout.SheetRect(1), QRect(0, 0, 8 * W, 8 * H));
    EXPECT_EQ(Layout.SheetRect(12), QRect(0, 88 * H, 8 * W, 8 * H));
    // A rectangle that starts 3 pixels into the second sheet touches only February. One that
    // starts 5 pixels above the boundary at 16 rows and is 10 pixels tall crosses into March.
    EXPECT_EQ(Layout.SheetsIn(QRect(0, 8 * H + 3, 10, 20)), QList<int>({2}));
    EXPECT_EQ(Layout.SheetsIn(QRect(0, 16 * H - 5, 10, 10)), QList<int>({2, 3}));
    EXPECT_EQ(Layout.SheetsIn(QRect(0, 0, 8 * W, 96 * H)).size(), 12);

    // Each expected value is the top of the month before the requested one, and 0 for January, so
    // the sheet above stays in view: for month 12 the value is 80 * H, the top of November.
    EXPECT_EQ(Layout.ScrollTopFor(1), 0);
    EXPECT_EQ(Layout.ScrollTopFor(2), 0);
    EXPECT_EQ(Layout.ScrollTopFor(3), 8 * H);
    EXPECT_EQ(Layout.ScrollTopFor(12), 80 * H);
}

// Places count cells inside the sheet: column 0 is the week number and columns 1 to 7 are Monday
// to Sunday; row 0 is the title, row 1 the day names, and days start in row 2.
struct TSheetCase {
    int Year;
    int Month;
    QPoint FirstPlace;  // column, row of day 1
    QPoint LastPlace;   // column, row of the last day
    QStringList Weeks;
};

class YearCalendarSheetTest : public testing::TestWithParam<TSheetCase> {};

TEST_P(YearCalendarSheetTest, DaysStandInTheirWeekdayColumnsWithIsoWeeks)
{
    const TSheetCase &Case = GetParam();
    const QList<TSheetCell> Cells = Layout.SheetCells(Case.Year, Case.Month, TSheetView());
    const int Top = Layout.SheetRect(Case.Month).top();
    const QList<TSheetCell> Days = CellsOf(Cells, skDay);
    const QDate First(Case.Year, Case.Month, 1);
    ASSERT_EQ(Days.size(), First.daysInMonth());
    // Turns a column and row into the pixel rectangle of that cell on this month's sheet.
    auto At = [&](QPoint Place) { return QRect(Place.x() * W, Top + Place.y() * H, W, H); };
    EXPECT_EQ(Days.first().Rect, At(Case.FirstPlace));
    EXPECT_EQ(Days.last().Rect, At(Case.LastPlace));

    QStringList Weeks;
    for (const TSheetCell &Week : CellsOf(Cells, skWeek))
        Weeks.append(Week.Text);
    EXPECT_EQ(Weeks, Case.Weeks);

    const QList<TSheetCell> Titles = CellsOf(Cells, skTitle);
    ASSERT_EQ(Titles.size(), 1);
    EXPECT_EQ(Titles[0].Rect, QRect(0, Top, 8 * W, H));
    QStringList Names;
    for (const TSheetCell &Name : CellsOf(Cells, skWeekHeader) + CellsOf(Cells, skDayName))
        Names.append(Name.Text);
    // The week header comes first, then the seven day names from Monday, in German.
    EXPECT_EQ(Names, QStringList({"KW", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}));
}

// Worked case for February 2024: the 1st is a Thursday, so it sits in column 4, row 2. The 29th is
// also a Thursday four rows lower, in row 6, and five week rows give weeks 5 to 9. The name lambda
// makes test names such as Y2024M2.
INSTANTIATE_TEST_SUITE_P(
    Table, YearCalendarSheetTest,
    testing::Values(
        // Friday the first; the first row is week 53 of 2020.
        TSheetCase{2021, 1, {5, 2}, {7, 6}, {"53", "1", "2", "3", "4"}},
        // Sunday the first: column 7, and all six rows.
        TSheetCase{2024, 9, {7, 2}, {1, 7}, {"35", "36", "37", "38", "39", "40"}},
        // The last days of 2024 are in week 1 of 2025.
        TSheetCase{2024, 12, {7, 2}, {2, 7}, {"48", "49", "50", "51", "52", "1"}},
        // Monday the first of a February with 28 days: four rows.
        TSheetCase{2021, 2, {1, 2}, {7, 5}, {"5", "6", "7", "8"}},
        TSheetCase{2024, 2, {4, 2}, {4, 6}, {"5", "6", "7", "8", "9"}}),
    [](const testing::TestParamInfo<TSheetCase> &Info) {
        return "Y" + std::to_string(Info.param.Year) + "M" + std::to_string(Info.param.Month);
    });

TEST(YearCalendarLayoutTest, TitlesNameTheMonthInGerman)
{
    const QStringList Expected = {"Januar 2024", "Februar 2024", "März 2024",     "April 2024",
                                  "Mai 2024",    "Juni 2024",    "Juli 2024",     "August 2024",
                                  "September 2024", "Oktober 2024", "November 2024", "Dezember 2024"};
    for (int Month = 1; Month <= 12; ++Month)
        EXPECT_EQ(CellsOf(Layout.SheetCells(2024, Month, TSheetView()), skTitle)[0].Text, Expected[Month - 1]);
}

// Hits are checked at the top-left corner, the centre and the inclusive bottom-right corner of
// each cell, so neighbouring cells must not share a pixel.
TEST(YearCalendarLayoutTest, EveryDayIsHitWhereItIsDrawn)
{
    for (const int Year : {2023, 2024}) {
        for (int Month = 1; Month <= 12; ++Month) {
            for (const TSheetCell &Cell : CellsOf(Layout.SheetCells(Year, Month, TSheetView()), skDay)) {
                for (const QPoint &P : {Cell.Rect.topLeft(), Cell.Rect.center(), Cell.Rect.bottomRight()}) {
                    QDate Date;
                    QRect Rect;
                    ASSERT_TRUE(Layout.DayAt(P, Year, Date, Rect)) << Cell.Date.toString().toStdString();
                    EXPECT_EQ(Date, Cell.Date);
                    EXPECT_EQ(Rect, Cell.Rect);
                }
            }
        }
    }
}

TEST(YearCalendarLayoutTest, NoDayOutsideTheDayCells)
{
    // September 2024 begins on a Sunday: the first row is empty up to it.
    const int Top = Layout.SheetRect(9).top();
    // Each point misses every day. DayAt must return false and leave both output arguments as they
    // were, which the sentinels Before and (1, 2, 3, 4) prove.
    const QList<QPoint> Misses = {
        {W / 2, Top + 3 * H},          // week column
        {3 * W, Top + H / 2},          // title
        {3 * W, Top + H + 3},          // weekday names
        {3 * W, Top + 2 * H + 3},      // before the first day
        {3 * W, Top + 7 * H + 3},      // after the 30th
        {8 * W, Top + 3 * H},          // right of the sheet
        {3 * W, -1},                   // above January
        {3 * W, 96 * H},               // below December
    };
    const QDate Before(2000, 1, 1);
    for (const QPoint &P : Misses) {
        QDate Date = Before;
        QRect Rect(1, 2, 3, 4);
        EXPECT_FALSE(Layout.DayAt(P, 2024, Date, Rect)) << P.x() << "," << P.y();
        EXPECT_EQ(Date, Before);
        EXPECT_EQ(Rect, QRect(1, 2, 3, 4));
    }
    QDate Date;
    QRect Rect;
    // The top-left pixel of column 7, row 2 is Sunday 1 September.
    ASSERT_TRUE(Layout.DayAt({7 * W, Top + 2 * H}, 2024, Date, Rect));
    EXPECT_EQ(Date, QDate(2024, 9, 1));
}

TEST(YearCalendarLayoutTest, CornersOfADayCell)
{
    // In a 27 by 17 cell at (100, 200), the corners are 5 by 5 pixel squares on the right side.
    // The bottom-right square counts as dcIn, from (W-5, H-5) to (W-1, H-1). The top-right square
    // counts as dcOut, from (W-5, 0) to (W-1, 4). One pixel past either square, such as x = W-6 or
    // y = 5, gives dcNone, as do points outside the cell and in its middle.
    const QRect Cell(100, 200, W, H);
    struct TCase {
        QPoint Point;
        TDayCorner Corner;
    };
    const TCase Cases[] = {
        {{100 + W - 5, 200 + H - 5}, dcIn},  {{100 + W - 1, 200 + H - 1}, dcIn},
        {{100 + W - 6, 200 + H - 1}, dcNone}, {{100 + W - 1, 200 + H - 6}, dcNone},
        {{100 + W - 5, 200}, dcOut},          {{100 + W - 1, 204}, dcOut},
        {{100 + W - 1, 205}, dcNone},         {{100 + W, 200}, dcNone},
        {{110, 210}, dcNone},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(DayCornerAt(Cell, Case.Point), Case.Corner) << Case.Point.x() << "," << Case.Point.y();
}

// ---------------------------------------------------------------- colours

TEST(YearCalendarLayoutTest, HolidaysOfEveryStateFollowTheDateUtilities)
{
    const TCalendarColors Colors;
    // Walks every state value from -1 up to gsThueringen. With -1, a holiday of any state is red,
    // as the 31 October cases below show.
    for (int State = -1; State <= gsThueringen; ++State) {
        TSheetView View;
        View.State = State;
        for (int Month = 1; Month <= 12; ++Month) {
            for (const TSheetCell &Day : CellsOf(Layout.SheetCells(2024, Month, View), skDay)) {
                const int Code = HolidayCode(State, Day.Date);
                const bool Sunday = Day.Date.dayOfWeek() == Qt::Sunday;
                // Sundays and days with a positive holiday code are red, negative codes get the
                // observance colour, and all other days are black. Without today, a selection or
                // vacations, every background is the plain day colour.
                const TColor Expected = Sunday || Code > 0 ? Colors.Holiday
                                        : Code < 0         ? Colors.Observance
                                                           : clBlack;
                EXPECT_EQ(Day.TextColor, Expected) << State << " " << Day.Date.toString().toStdString();
                EXPECT_EQ(Day.Background, Colors.Days);
            }
        }
    }
}

TEST(YearCalendarLayoutTest, StateHolidaysAreRedOnlyInTheirStates)
{
    const TCalendarColors Colors;
    struct TCase {
        QDate Date;
        int State;
        TColor Text;
    };
    const TCase Cases[] = {
        {QDate(2023, 10, 31), gsThueringen, Colors.Holiday},  // Reformationstag
        {QDate(2023, 10, 31), gsBayern, clBlack},
        {QDate(2023, 10, 31), -1, Colors.Holiday},
        {QDate(2024, 3, 8), gsBerlin, Colors.Holiday},  // Internationaler Frauentag
        {QDate(2024, 3, 8), gsThueringen, clBlack},
        {QDate(2024, 9, 20), gsThueringen, Colors.Holiday},  // Weltkindertag
        {QDate(2024, 9, 20), gsSachsen, clBlack},
        {QDate(2024, 11, 1), gsThueringen, clBlack},
        {QDate(2024, 11, 1), gsSaarland, Colors.Holiday},
        {QDate(2024, 5, 30), gsBayern, Colors.Holiday},  // Fronleichnam
        {QDate(2024, 5, 30), gsBerlin, clBlack},
        {QDate(2024, 5, 30), gsThueringen, clBlack},
        {QDate(2024, 1, 6), gsBadenWuerttemberg, Colors.Holiday},
        {QDate(2024, 11, 20), gsSachsen, Colors.Holiday},  // Buß- und Bettag
        {QDate(2024, 11, 20), gsThueringen, clBlack},
        {QDate(2024, 2, 14), gsBerlin, Colors.Observance},  // Valentinstag
        {QDate(2024, 12, 25), gsHamburg, Colors.Holiday},
    };
    for (const TCase &Case : Cases) {
        TSheetView View;
        View.State = Case.State;
        const QList<TSheetCell> Cells = Layout.SheetCells(Case.Date.year(), Case.Date.month(), View);
        const TSheetCell *Cell = DayCell(Cells, Case.Date);
        ASSERT_NE(Cell, nullptr);
        EXPECT_EQ(Cell->TextColor, Case.Text) << Case.Date.toString().toStdString() << " " << Case.State;
    }
}

TEST(YearCalendarLayoutTest, TodaySelectionSchoolHolidaysAndMarks)
{
    // Marks indices count from zero, so [11][22] is 23 December and [11][29] is 30 December.
    const TCalendarColors Colors;
    TVacations Vacations;
    Vacations.LoadVacations(gsThueringen, 2022);
    TDayMarks Marks;
    Marks.Year = 2022;
    Marks.InDays[11][22] = 1;   // 23 December
    Marks.OutDays[11][29] = 1;  // 30 December
    TSheetView View;
    View.State = gsThueringen;
    View.Today = QDate(2022, 12, 27);
    View.Selected = QDate(2022, 12, 5);
    View.Vacations = &Vacations;
    View.Marks = &Marks;
    const QList<TSheetCell> Cells = Layout.SheetCells(2022, 12, View);

    for (const TSheetCell &Day : CellsOf(Cells, skDay)) {
        const int D = Day.Date.day();
        // The today colour wins over the school holiday shade, which starts on 22 December in
        // Thüringen in 2022. Selection is only a flag and does not change the background.
        const TColor Background = D == 27 ? Colors.Today : D >= 22 ? Colors.Vacation : Colors.Days;
        EXPECT_EQ(Day.Background, Background) << D;
        EXPECT_EQ(Day.Selected, D == 5) << D;
        EXPECT_EQ(Day.InMark, D == 23) << D;
        EXPECT_EQ(Day.OutMark, D == 30) << D;
    }
    // Today's text is white on its own background. A school holiday day that is no holiday, such
    // as the 23rd, keeps black text.
    EXPECT_EQ(DayCell(Cells, QDate(2022, 12, 27))->TextColor, clWhite);
    // Christmas on a school holiday stays red.
    EXPECT_EQ(DayCell(Cells, QDate(2022, 12, 25))->TextColor, Colors.Holiday);
    EXPECT_EQ(DayCell(Cells, QDate(2022, 12, 23))->TextColor, clBlack);
}

// ---------------------------------------------------------------- school holidays

TEST(YearCalendarVacationsTest, RowsOfTheStateAndYear)
{
    TVacations Vacations;
    Vacations.LoadVacations(gsThueringen, 2022);
    EXPECT_EQ(Vacations.VacationState(), QStringLiteral("Thüringen"));
    // 2022 has six periods. Index 2 is a one-day period whose start and end are both 27 May.
    ASSERT_EQ(Vacations.VacationItems().size(), 6);
    EXPECT_EQ(Vacations.VacationItems()[1].Name, QStringLiteral("Osterferien"));
    EXPECT_EQ(Vacations.VacationItems()[1].StartOf, QDate(2022, 4, 11));
    EXPECT_EQ(Vacations.VacationItems()[1].EndOf, QDate(2022, 4, 23));
    EXPECT_EQ(Vacations.VacationItems()[2].StartOf, QDate(2022, 5, 27));
    EXPECT_EQ(Vacations.VacationItems()[2].EndOf, QDate(2022, 5, 27));

    Vacations.LoadVacations(gsThueringen, 2023);
    // The 2023 periods include the Christmas holidays that end in January 2024. Loading the same
    // year again replaces the rows and does not add to them.
    ASSERT_EQ(Vacations.VacationItems().size(), 7);
    EXPECT_EQ(Vacations.VacationItems()[6].EndOf, QDate(2024, 1, 5));
    for (int I = 0; I < 20; ++I)
        Vacations.LoadVacations(gsThueringen, 2023);
    EXPECT_EQ(Vacations.VacationItems().size(), 7);

    // A year with no data empties the list but keeps the state name; a state with no data clears
    // both.
    for (const int Year : {2021, 2030}) {
        Vacations.LoadVacations(gsThueringen, Year);
        EXPECT_TRUE(Vacations.VacationItems().isEmpty()) << Year;
        EXPECT_EQ(Vacations.VacationState(), QStringLiteral("Thüringen"));
    }
    Vacations.LoadVacations(gsBayern, 2023);
    EXPECT_TRUE(Vacations.VacationItems().isEmpty());
    EXPECT_TRUE(Vacations.VacationState().isEmpty());
}

TEST(YearCalendarVacationsTest, ChristmasBelongsToBothYearsButNotToTheNext)
{
    struct TCase {
        int Year;
        QDate Date;
        QString Name;
    };
    // A loaded year finds the tail of the previous year's Christmas holidays and its own Christmas
    // holidays into the next January. For example, loading 2029 finds 5 January 2029, but loading
    // 2030 does not find 2 January 2030. On a miss, FindVacation leaves Name as it was.
    const TCase Cases[] = {
        {2022, QDate(2022, 12, 21), {}},
        {2022, QDate(2022, 12, 22), "Weihnachtsferien"},
        {2022, QDate(2022, 12, 31), "Weihnachtsferien"},
        {2023, QDate(2023, 1, 3), "Weihnachtsferien"},
        {2023, QDate(2023, 1, 4), {}},
        {2023, QDate(2023, 2, 13), "Winterferien"},
        {2023, QDate(2023, 5, 19), "Pfingstferien"},
        {2023, QDate(2023, 12, 22), "Weihnachtsferien"},
        {2024, QDate(2024, 1, 2), "Weihnachtsferien"},
        {2024, QDate(2024, 1, 5), "Weihnachtsferien"},
        {2024, QDate(2024, 1, 6), {}},
        {2027, QDate(2027, 12, 31), "Weihnachtsferien"},
        {2028, QDate(2028, 1, 1), {}},
        {2029, QDate(2029, 1, 5), "Weihnachtsferien"},
        {2029, QDate(2029, 1, 6), {}},
        {2030, QDate(2030, 1, 2), {}},
        {2021, QDate(2021, 12, 24), {}},
    };
    TVacations Vacations;
    for (const TCase &Case : Cases) {
        Vacations.LoadVacations(gsThueringen, Case.Year);
        QString Name = QStringLiteral("unchanged");
        const bool Found = Vacations.FindVacation(Name, Case.Date);
        EXPECT_EQ(Found, !Case.Name.isEmpty()) << Case.Date.toString().toStdString();
        EXPECT_EQ(Name, Found ? Case.Name : QStringLiteral("unchanged"));
    }
}

// The school holiday days of Thüringen that a year's sheets shade, counted
// from the published periods (with the Christmas days of the year before).
TEST(YearCalendarVacationsTest, ShadedDaysOfThueringenYearByYear)
{
    const TCalendarColors Colors;
    // Worked count for 2024: 1 to 5 January (5), winter (5), Easter 25 March to 6 April (13),
    // Pentecost (1), summer 20 June to 31 July (42), autumn 30 September to 12 October (13) and 23
    // to 31 December (9) make 88. In 2029 only 1 to 5 January, from the 2028 Christmas holidays,
    // are in the data.
    const std::pair<int, int> Counts[] = {{2024, 88}, {2025, 88}, {2026, 85}, {2027, 88}, {2028, 83}, {2029, 5}};
    TVacations Vacations;
    for (const auto &[Year, Count] : Counts) {
        Vacations.LoadVacations(gsThueringen, Year);
        TSheetView View;
        View.State = gsThueringen;
        View.Vacations = &Vacations;
        int Shaded = 0;
        for (int Month = 1; Month <= 12; ++Month) {
            for (const TSheetCell &Day : CellsOf(Layout.SheetCells(Year, Month, View), skDay))
                Shaded += Day.Background == Colors.Vacation ? 1 : 0;
        }
        EXPECT_EQ(Shaded, Count) << Year;
    }
}

// One day of every period is hinted as a period of Thüringen, and the
// period runs from its published first to its last day.
TEST(YearCalendarVacationsTest, EveryPeriodIsHintedByName)
{
    struct TCase {
        QDate First;
        QDate Day;
        QDate Last;
        QString Name;
    };
    const TCase Cases[] = {
        {{2023, 12, 22}, {2024, 1, 3}, {2024, 1, 5}, "Weihnachtsferien"},
        {{2024, 2, 12}, {2024, 2, 15}, {2024, 2, 16}, "Winterferien"},
        {{2024, 3, 25}, {2024, 4, 3}, {2024, 4, 6}, "Osterferien"},
        {{2024, 5, 10}, {2024, 5, 10}, {2024, 5, 10}, "Pfingstferien"},
        {{2024, 6, 20}, {2024, 7, 10}, {2024, 7, 31}, "Sommerferien"},
        {{2024, 9, 30}, {2024, 10, 8}, {2024, 10, 12}, "Herbstferien"},
        {{2024, 12, 23}, {2024, 12, 27}, {2025, 1, 3}, "Weihnachtsferien"},
        {{2025, 2, 3}, {2025, 2, 5}, {2025, 2, 8}, "Winterferien"},
        {{2025, 4, 7}, {2025, 4, 9}, {2025, 4, 19}, "Osterferien"},
        {{2025, 5, 30}, {2025, 5, 30}, {2025, 5, 30}, "Pfingstferien"},
        {{2025, 6, 28}, {2025, 7, 15}, {2025, 8, 8}, "Sommerferien"},
        {{2025, 10, 6}, {2025, 10, 8}, {2025, 10, 18}, "Herbstferien"},
        {{2025, 12, 22}, {2025, 12, 29}, {2026, 1, 3}, "Weihnachtsferien"},
        {{2026, 2, 16}, {2026, 2, 19}, {2026, 2, 21}, "Winterferien"},
        {{2026, 4, 7}, {2026, 4, 8}, {2026, 4, 17}, "Osterferien"},
        {{2026, 5, 15}, {2026, 5, 15}, {2026, 5, 15}, "Pfingstferien"},
        {{2026, 7, 4}, {2026, 7, 15}, {2026, 8, 14}, "Sommerferien"},
        {{2026, 10, 12}, {2026, 10, 14}, {2026, 10, 24}, "Herbstferien"},
        {{2026, 12, 23}, {2026, 12, 29}, {2027, 1, 2}, "Weihnachtsferien"},
        {{2027, 2, 1}, {2027, 2, 3}, {2027, 2, 6}, "Winterferien"},
        {{2027, 3, 22}, {2027, 3, 31}, {2027, 4, 3}, "Osterferien"},
        {{2027, 5, 7}, {2027, 5, 7}, {2027, 5, 7}, "Pfingstferien"},
        {{2027, 7, 10}, {2027, 7, 14}, {2027, 8, 20}, "Sommerferien"},
        {{2027, 10, 9}, {2027, 10, 13}, {2027, 10, 23}, "Herbstferien"},
        {{2027, 12, 23}, {2027, 12, 28}, {2027, 12, 31}, "Weihnachtsferien"},
        {{2028, 2, 7}, {2028, 2, 9}, {2028, 2, 12}, "Winterferien"},
        {{2028, 4, 3}, {2028, 4, 5}, {2028, 4, 15}, "Osterferien"},
        {{2028, 5, 26}, {2028, 5, 26}, {2028, 5, 26}, "Pfingstferien"},
        {{2028, 7, 22}, {2028, 8, 9}, {2028, 9, 1}, "Sommerferien"},
        {{2028, 10, 23}, {2028, 10, 25}, {2028, 11, 3}, "Herbstferien"},
        {{2028, 12, 23}, {2028, 12, 28}, {2029, 1, 5}, "Weihnachtsferien"},
    };
    // Empty marks and no entries leave only the date line and the school holiday line in the hint.
    const TDayMarks Marks;
    TVacations Vacations;
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Day.toString(Qt::ISODate).toStdString());
        Vacations.LoadVacations(gsThueringen, Case.Day.year());
        EXPECT_EQ(CalendarHintText(Case.Day, dcNone, Marks, {}, Vacations),
                  "<B>Datum: " + Case.Day.toString("dd.MM.yyyy") + "</B><BR>" + Case.Name + " in Thüringen");
        QString Name;
        ASSERT_TRUE(Vacations.FindVacation(Name, Case.Day));
        // Takes the first loaded period that holds the day; the ASSERT on FindVacation above makes
        // sure there is one to dereference.
        const auto Period = std::find_if(
            Vacations.VacationItems().begin(), Vacations.VacationItems().end(),
            [&](const TVacationItem &Item) { return Item.StartOf <= Case.Day && Case.Day <= Item.EndOf; });
        EXPECT_EQ(Period->StartOf, Case.First);
        EXPECT_EQ(Period->EndOf, Case.Last);
    }
}

TEST(YearCalendarVacationsTest, RowsAreReadInTheirOwnForm)
{
    TVacationItem Item;
    // A row has a name, the year, a tab, and two "weekday, dd.MM.yyyy" dates joined by " - ".
    ASSERT_TRUE(ParseVacationRow(QStringLiteral("Osterferien 2022 \tMo, 11.04.2022 - Sa, 23.04.2022"), Item));
    EXPECT_EQ(Item.Name, QStringLiteral("Osterferien"));
    EXPECT_EQ(Item.StartOf, QDate(2022, 4, 11));
    EXPECT_EQ(Item.EndOf, QDate(2022, 4, 23));
    // Rejected rows: an empty row, a missing end date, the impossible date 31 February, and two
    // spaces after the comma. Each failure leaves the item unchanged.
    for (const char *Bad : {"", "Ferien 2022 Mo, 11.04.2022", "Ferien 2022 Mo, 31.02.2022 - Sa, 23.04.2022",
                            "Ferien 2022 Mo,  11.04.2022 - Sa, 23.04.2022"}) {
        TVacationItem Other{QDate(2000, 1, 1), QDate(2000, 1, 2), QStringLiteral("keep")};
        EXPECT_FALSE(ParseVacationRow(QString::fromUtf8(Bad), Other)) << Bad;
        EXPECT_EQ(Other.Name, QStringLiteral("keep"));
    }
}

// ---------------------------------------------------------------- day marks

TEST(YearCalendarMarksTest, EntriesMarkTheirDaysOfTheShownYearOnly)
{
    Entries Items;
    // A runs across the year end, B has no outgoing date, C's outgoing date lies before its
    // incoming one, and D has neither date.
    Items.Add("A", "T", QDate(2023, 12, 31), QDate(2024, 1, 2));
    Items.Add("B", "T", QDate(2024, 2, 29));
    Items.Add("C", "T", QDate(2024, 2, 29), QDate(2024, 1, 2));
    Items.AddNoDates("D");

    const TDayMarks Marks2023 = ComputeDayMarks(Items.List(), 2023);
    EXPECT_EQ(Marked(Marks2023.InDays, 2023), QList<QDate>({QDate(2023, 12, 31)}));
    EXPECT_TRUE(Marked(Marks2023.OutDays, 2023).isEmpty());

    const TDayMarks Marks2024 = ComputeDayMarks(Items.List(), 2024);
    // Each date is marked in the year it falls in, whatever the order of the two dates. B and C
    // share 29 February and the table still holds 1, a flag and not a count.
    EXPECT_EQ(Marked(Marks2024.InDays, 2024), QList<QDate>({QDate(2024, 2, 29)}));
    EXPECT_EQ(Marks2024.InDays[1][28], 1);
    EXPECT_EQ(Marked(Marks2024.OutDays, 2024), QList<QDate>({QDate(2024, 1, 2)}));
    // In and Out are false for dates of another year and for an invalid date.
    EXPECT_TRUE(Marks2024.In(QDate(2024, 2, 29)));
    EXPECT_FALSE(Marks2024.In(QDate(2023, 2, 28)));
    EXPECT_FALSE(Marks2024.Out(QDate(2025, 1, 2)));
    EXPECT_FALSE(Marks2024.In(QDate()));

    // "No date" is not the last days of 1899.
    const TDayMarks Marks1899 = ComputeDayMarks(Items.List(), 1899);
    EXPECT_TRUE(Marked(Marks1899.InDays, 1899).isEmpty());
    EXPECT_TRUE(Marked(Marks1899.OutDays, 1899).isEmpty());
    EXPECT_FALSE(DayNumberToDate(-1).isValid());
    EXPECT_EQ(DayNumberToDate(0), QDate(1899, 12, 30));
}

TEST(YearCalendarMarksTest, ChangedDatesMoveTheMarks)
{
    Entries Items;
    TThemeItem *Item = Items.Add("A", "T", QDate(2024, 3, 1), QDate(2024, 3, 5));
    // The marks come from the entry's current outgoing date, so 5 March is no longer marked after
    // the change.
    Item->SetOutDate(DayNumber(QDate(2024, 4, 7)));
    const TDayMarks Marks = ComputeDayMarks(Items.List(), 2024);
    EXPECT_EQ(Marked(Marks.OutDays, 2024), QList<QDate>({QDate(2024, 4, 7)}));
}

TEST(YearCalendarMarksTest, DayEntriesSortedByThemeThenIncomingDate)
{
    Entries Items;
    const QDate Day(2024, 5, 10);
    TThemeItem *Late = Items.Add("late", "beta", QDate(2024, 5, 1), Day);
    TThemeItem *Alpha = Items.Add("alpha", "Alpha", Day);
    Items.Add("other", "aaa", QDate(2024, 5, 11));
    TThemeItem *Early = Items.Add("early", "BETA", QDate(2024, 4, 1), Day);
    TThemeItem *Both = Items.Add("both", "beta", Day, Day);
    TThemeItem *Same = Items.Add("same", "Beta", QDate(2024, 4, 1), Day);
    Items.AddNoDates("none");

    // Only entries with an incoming or outgoing date on the day are listed. They are sorted by
    // theme regardless of case, then by incoming date: Late (1 May) comes before Both (10 May).
    // Early and Same tie on both keys here and stay in the order they were added.
    EXPECT_EQ(DayEntries(Items.List(), Day), QList<TThemeItem *>({Alpha, Early, Same, Late, Both}));
    EXPECT_TRUE(DayEntries(Items.List(), QDate(2024, 5, 12)).isEmpty());
    EXPECT_TRUE(DayEntries(Items.List(), QDate()).isEmpty());
}

// ---------------------------------------------------------------- hints

TEST(YearCalendarHintTest, CornersListTheEntriesEscaped)
{
    Entries Items;
    const QDate Day(2023, 10, 31);
    // The name contains hint markup, so it shows whether names are escaped.
    Items.Add("Steuer <B>jetzt</B>", "T", Day);
    Items.Add("Brief", "T", Day, Day);
    Items.Add("Anderer Tag", "T", QDate(2023, 10, 30));
    const TDayMarks Marks = ComputeDayMarks(Items.List(), 2023);
    TVacations Vacations;
    Vacations.LoadVacations(gsThueringen, 2023);

    const QString Date = QStringLiteral("<B>Datum: 31.10.2023</B><BR>");
    // A '<' inside an entry name is doubled so the hint does not read it as markup. The incoming
    // corner lists the day's incoming entries and the outgoing corner its outgoing ones, in list
    // order, each after a blue underlined heading.
    EXPECT_EQ(CalendarHintText(Day, dcIn, Marks, Items.List(), Vacations),
              Date + "<C=BLUE><U>Eingang:</U></C><BR>Steuer <<B>jetzt<</B><BR>Brief");
    EXPECT_EQ(CalendarHintText(Day, dcOut, Marks, Items.List(), Vacations),
              Date + "<C=BLUE><U>Ausgang:</U></C><BR>Brief");
    // Elsewhere on the day its holiday of some state.
    EXPECT_EQ(CalendarHintText(Day, dcNone, Marks, Items.List(), Vacations), Date + "Reformationstag");
    // An unmarked corner shows the day itself.
    EXPECT_EQ(CalendarHintText(QDate(2023, 10, 30), dcOut, Marks, Items.List(), Vacations),
              QStringLiteral("<B>Datum: 30.10.2023</B><BR>"));
}

TEST(YearCalendarHintTest, HolidaysAndSchoolHolidays)
{
    const TDayMarks Marks;
    TVacations Vacations;
    Vacations.LoadVacations(gsThueringen, 2023);
    struct TCase {
        QDate Date;
        QString Line;
    };
    // A day with no holiday and no school holiday still gets the line break after the date,
    // followed by an empty line. Weltkindertag appears in 2023 but not in 2018.
    const TCase Cases[] = {
        {QDate(2023, 1, 1), "Neujahr"},
        {QDate(2023, 1, 2), "Weihnachtsferien in Thüringen"},
        {QDate(2023, 2, 14), "Valentinstag"},
        {QDate(2023, 6, 8), "Fronleichnam"},
        {QDate(2023, 3, 1), ""},
        {QDate(2023, 3, 8), "Internationaler Frauentag"},
        {QDate(2023, 9, 20), "Weltkindertag"},
        {QDate(2023, 11, 1), "Allerheiligen"},
        {QDate(2018, 9, 20), ""},
        // A holiday comes before the school holiday it falls in.
        {QDate(2023, 12, 25), "1. Weihnachtstag"},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(CalendarHintText(Case.Date, dcNone, Marks, {}, Vacations),
                  "<B>Datum: " + Case.Date.toString("dd.MM.yyyy") + "</B><BR>" + Case.Line);
}

}  // namespace
