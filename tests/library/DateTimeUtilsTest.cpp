/*
 * Tests the calendar helpers against Qt's QDate and an independent Easter formula: ISO weeks and
 * their Mondays, leap years and month lengths, weekday conversion, day of the year, Easter Sunday,
 * and the holiday code of each day for each state index. The holiday checks run through one
 * parameterized test, HolidayCodeTable, fed by several tables of state, date and expected code,
 * where state -1 means no particular state. Invalid dates and out-of-range arguments are expected
 * to give 0 or an invalid date.
 */
#include "library/core/DateTimeUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string Iso(const QDate &Date)
{
    // Invalid dates print as a word, which keeps failure messages readable and lets two invalid
    // dates compare equal.
    return Date.isValid() ? Date.toString(Qt::ISODate).toStdString() : "invalid";
}

// Easter after Meeus, Jones and Butcher: an algorithm independent of the
// Gauss rule that the unit uses.
QDate MeeusEaster(int Year)
{
    // Integer arithmetic throughout. For 2024: a = 10, h = 4, l = 5, m = 0, so 4 + 5 + 114 = 123,
    // which gives month 123 / 31 = 3 and day 123 % 31 + 1 = 31.
    const int a = Year % 19;
    const int b = Year / 100;
    const int c = Year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int Month = (h + l - 7 * m + 114) / 31;
    const int Day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(Year, Month, Day);
}

TEST(DateTimeUtils, WeekOfYearIsTheIsoWeekOfEveryDay)
{
    // Checks every day of two centuries and stops at the first mismatch.
    for (QDate Day(1900, 1, 1); Day <= QDate(2100, 12, 31); Day = Day.addDays(1))
        ASSERT_EQ(WeekOfYear(Day), Day.weekNumber()) << Iso(Day);
    // A late-December day can belong to week 1 of the next year, and an early-January day to week
    // 53 of the year before.
    EXPECT_EQ(WeekOfYear(QDate(2025, 12, 29)), 1);
    EXPECT_EQ(WeekOfYear(QDate(2027, 1, 3)), 53);
    EXPECT_EQ(WeekOfYear(QDate()), 0);
}

TEST(DateTimeUtils, StartOfIsoWeekIsTheMondayOfThatWeek)
{
    // Week 1 can start in the previous calendar year; week 0 is taken as the week before week 1,
    // and week 53 of a 52-week year as the week after week 52.
    EXPECT_EQ(Iso(StartOfIsoWeek(1, 2026)), "2025-12-29");
    EXPECT_EQ(Iso(StartOfIsoWeek(0, 2026)), "2025-12-22");
    EXPECT_EQ(Iso(StartOfIsoWeek(53, 2026)), "2026-12-28") << "week 1 of 2027";
    for (int Year = 1900; Year <= 2100; ++Year) {
        // December 28 always lies in the last ISO week, so its week number is the year's count of
        // weeks, 52 or 53.
        const int Weeks = QDate(Year, 12, 28).weekNumber();
        for (int Week = 1; Week <= Weeks; ++Week) {
            const QDate Monday = StartOfIsoWeek(Week, Year);
            int WeekYear = 0;
            ASSERT_EQ(Monday.dayOfWeek(), 1) << Iso(Monday);
            // weekNumber also reports the ISO year, which must be the year that was asked for.
            ASSERT_EQ(Monday.weekNumber(&WeekYear), Week) << Iso(Monday);
            ASSERT_EQ(WeekYear, Year);
        }
    }
    // QDate has no year 0, so there is no week to start.
    EXPECT_FALSE(StartOfIsoWeek(1, 0).isValid());
}

TEST(DateTimeUtils, LeapYearsAndMonthLengthsFollowTheGregorianCalendar)
{
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    // Years 1 to 3000 cover the century rules, for example 1900 is no leap year and 2000 is.
    for (int Year = 1; Year <= 3000; ++Year) {
        ASSERT_EQ(IsLeapYear(Year), QDate::isLeapYear(Year)) << Year;
        for (int Month = 1; Month <= 12; ++Month)
            ASSERT_EQ(DaysInMonth(Year, Month), QDate(Year, Month, 1).daysInMonth())
                << Year << "-" << Month;
    }
    EXPECT_EQ(DaysInMonth(2024, 0), 0);
    EXPECT_EQ(DaysInMonth(2024, 13), 0);
}

TEST(DateTimeUtils, WeekdaysAndDaysOfTheYear)
{
    // The index is a Sunday-first weekday from 1 to 7, so Sunday (1) becomes ISO 7 and Monday (2)
    // becomes 1; indexes 0 and 8 lie outside and map to 0.
    const int Iso[] = {0, 7, 1, 2, 3, 4, 5, 6, 0};
    for (int Sunday1 = 0; Sunday1 <= 8; ++Sunday1)
        EXPECT_EQ(ToIsoDayOfWeek(Sunday1), Iso[Sunday1]) << Sunday1;

    EXPECT_EQ(DayOfYear(QDate(2024, 1, 1)), 1);
    EXPECT_EQ(DayOfYear(QDate(2024, 12, 31)), 366);
    EXPECT_EQ(DayOfYear(QDate(2023, 12, 31)), 365);
    EXPECT_EQ(DayOfYear(QDate()), 0);
}

TEST(DateTimeUtils, EasterSundayOfKnownYears)
{
    const QDate Known[] = {
        {1583, 4, 10}, {1600, 4, 2},  {1700, 4, 11}, {1800, 4, 13}, {1818, 3, 22},
        {1900, 4, 15}, {1943, 4, 25}, {1954, 4, 18}, {1981, 4, 19}, {2000, 4, 23},
        {2008, 3, 23}, {2019, 4, 21}, {2024, 3, 31}, {2025, 4, 20}, {2038, 4, 25},
        {2100, 3, 28}, {2200, 4, 6},  {2285, 3, 22}, {3000, 4, 13}, {4099, 4, 19},
        {9999, 3, 28},
    };
    // Known dates from 1583 onward, including days at both ends of the possible range.
    for (const QDate &Easter : Known)
        EXPECT_EQ(Iso(EasterSunday(Easter.year())), Iso(Easter));
}

TEST(DateTimeUtils, EasterSundayAgreesWithMeeusForEveryYear)
{
    // Stops at the first year where the two computations differ.
    for (int Year = 1; Year <= 9999; ++Year)
        ASSERT_EQ(Iso(EasterSunday(Year)), Iso(MeeusEaster(Year)));
    // Outside the years 1..9999 the result is an invalid date.
    for (int Year : {-1, 0, 10000})
        EXPECT_FALSE(EasterSunday(Year).isValid()) << Year;
}

struct HolidayCase {
    int State;
    QDate Date;
    int Code;
};

// gtest finds this by argument-dependent lookup and prints a case as its state and date instead of
// raw bytes.
void PrintTo(const HolidayCase &C, std::ostream *Out)
{
    *Out << "state " << C.State << ", " << Iso(C.Date);
}

class HolidayCodeTable : public testing::TestWithParam<HolidayCase> {};

TEST_P(HolidayCodeTable, GivesTheCodeOfTheDay)
{
    // Every row of every table below becomes one test of this.
    EXPECT_EQ(HolidayCode(GetParam().State, GetParam().Date), GetParam().Code);
}

// Where two named days fall on the same date, the row fixes which code wins; an ordinary day and
// an invalid date both give 0.
const HolidayCase SameForEveryState[] = {
    {-1, {2024, 1, 1}, 1},
    {-1, {2024, 2, 2}, -1},
    {-1, {2024, 2, 8}, -3},
    {-1, {2024, 2, 12}, -4},
    {-1, {2024, 2, 13}, -5},
    {-1, {2024, 2, 14}, -6},  // also St Valentine's Day; Ash Wednesday comes later
    {-1, {2023, 2, 14}, -2},
    {-1, {2024, 3, 24}, -8},
    {-1, {2024, 3, 25}, -7},
    {-1, {2016, 3, 25}, 9},  // Good Friday outranks the Annunciation
    {-1, {2024, 3, 28}, -9},
    {-1, {2024, 3, 29}, 9},
    {-1, {2024, 3, 31}, 10},
    {-1, {2024, 4, 1}, 11},
    {-1, {2024, 5, 1}, 2},
    {-1, {2008, 5, 1}, 12},  // Ascension on May Day
    {-1, {2024, 5, 9}, 12},
    {-1, {2024, 5, 12}, -10},
    {-1, {2008, 5, 4}, -10},  // Mother's Day moves off Whit Sunday
    {-1, {2008, 5, 11}, 13},
    {-1, {2024, 5, 19}, 13},
    {-1, {2024, 5, 20}, 14},
    {-1, {2024, 6, 29}, -11},
    {-1, {2024, 9, 8}, -12},
    {-1, {2024, 10, 6}, -13},
    {-1, {2023, 10, 1}, -13},
    {-1, {2024, 10, 3}, 3},
    {-1, {2024, 11, 17}, 6},
    {-1, {2024, 11, 24}, 5},
    {-1, {2024, 12, 1}, -16},
    {-1, {2024, 12, 8}, -17},  // the second Advent outranks the Immaculate Conception
    {-1, {2023, 12, 8}, -14},
    {-1, {2024, 12, 15}, -18},
    {-1, {2024, 12, 22}, -19},
    {-1, {2024, 12, 24}, -20},
    {-1, {2024, 12, 25}, 7},
    {-1, {2024, 12, 26}, 8},
    {-1, {2024, 12, 31}, -15},
    {-1, {2024, 7, 10}, 0},
    {-1, {}, 0},
};
INSTANTIATE_TEST_SUITE_P(Fixed, HolidayCodeTable, testing::ValuesIn(SameForEveryState));

// 25 December 2022 is a Sunday: the Advent Sundays are the four before it.
// 24 December 2023 is a Sunday: Christmas Eve outranks the fourth Advent.
const HolidayCase AdventAndDeadSundays[] = {
    {-1, {2022, 11, 13}, 6},  {-1, {2022, 11, 20}, 5},   {-1, {2022, 11, 27}, -16},
    {-1, {2022, 12, 4}, -17}, {-1, {2022, 12, 11}, -18}, {-1, {2022, 12, 18}, -19},
    {-1, {2022, 12, 25}, 7},  {12, {2022, 11, 16}, 19},  {-1, {2033, 11, 27}, -16},
    {-1, {2033, 12, 18}, -19}, {-1, {2023, 11, 26}, 5},  {-1, {2023, 12, 3}, -16},
    {-1, {2023, 12, 17}, -18}, {3, {2023, 12, 24}, -20}, {12, {2023, 11, 22}, 19},
    {0, {2023, 11, 22}, 0},
};
// State 12 has code 19 on the Wednesday four days before the Sunday with code 5; state 0 has
// nothing on that day.
INSTANTIATE_TEST_SUITE_P(Advent, HolidayCodeTable, testing::ValuesIn(AdventAndDeadSundays));

// Corpus Christi 2024 is 30 May, 2019 20 June. No particular state (-1)
// gets every holiday that some state keeps; an index beyond the states gets
// none of them.
const HolidayCase StateHolidays[] = {
    {-1, {2024, 5, 30}, 15},  {0, {2024, 5, 30}, 15},   {1, {2024, 5, 30}, 15},  {2, {2024, 5, 30}, 0},
    {6, {2024, 5, 30}, 15},   {8, {2024, 5, 30}, 0},    {9, {2019, 6, 20}, 15},  {12, {2019, 6, 20}, 0},
    {13, {2019, 6, 20}, 0},   {15, {2019, 6, 20}, 0},   {16, {2019, 6, 20}, 0},  {0, {2025, 1, 6}, 16},
    {1, {2025, 1, 6}, 16},    {13, {2025, 1, 6}, 16},   {2, {2025, 1, 6}, 0},    {-1, {2025, 1, 6}, 16},
    {1, {2024, 8, 15}, 17},   {11, {2024, 8, 15}, 17},  {2, {2024, 8, 15}, 0},   {-1, {2024, 8, 15}, 17},
    {-1, {2024, 11, 1}, 4},   {0, {2024, 11, 1}, 4},    {2, {2024, 11, 1}, 0},   {12, {2024, 11, 1}, 0},
    {3, {2016, 10, 31}, 18},  {4, {2016, 10, 31}, 0},   {2, {2017, 10, 31}, 0},  {-1, {2017, 10, 31}, 18},
    {4, {2018, 10, 31}, 18},  {14, {2018, 10, 31}, 18}, {7, {2023, 10, 31}, 18}, {15, {2023, 10, 31}, 18},
    {-1, {2023, 10, 31}, 18}, {-1, {2024, 11, 20}, 19}, {16, {2024, 11, 20}, 0},
};
// Each code that only some states keep is checked for states with it, states without it, and -1,
// which gets it; index 16 lies beyond the states in StateDays2024 and gets none.
INSTANTIATE_TEST_SUITE_P(States, HolidayCodeTable, testing::ValuesIn(StateHolidays));

// Each state's days that differ between the states, in 2024 (none falls on
// a Sunday): 8 March, Corpus Christi (30 May), 20 September, 31 October and
// 1 November.
struct StateRow {
    int State;
    // Codes on the five days of StateDaysCases, in the same order.
    int Codes[5];
};

// The row for -1 holds, on each day, the code that some state has there.
const StateRow StateDays2024[] = {
    {-1, {20, 15, 21, 18, 4}}, {0, {0, 15, 0, 0, 4}},  {1, {0, 15, 0, 0, 4}},  {2, {20, 0, 0, 0, 0}},
    {3, {0, 0, 0, 18, 0}},     {4, {0, 0, 0, 18, 0}},  {5, {0, 0, 0, 18, 0}},  {6, {0, 15, 0, 0, 0}},
    {7, {20, 0, 0, 18, 0}},    {8, {0, 0, 0, 18, 0}},  {9, {0, 15, 0, 0, 4}},  {10, {0, 15, 0, 0, 4}},
    {11, {0, 15, 0, 0, 4}},    {12, {0, 0, 0, 18, 0}}, {13, {0, 0, 0, 18, 0}}, {14, {0, 0, 0, 18, 0}},
    {15, {0, 0, 21, 18, 0}},
};

// Expands each row into five cases, one per day, so Days and Codes must stay in the same order.
std::vector<HolidayCase> StateDaysCases()
{
    const QDate Days[] = {{2024, 3, 8}, {2024, 5, 30}, {2024, 9, 20}, {2024, 10, 31}, {2024, 11, 1}};
    std::vector<HolidayCase> Cases;
    for (const StateRow &Row : StateDays2024) {
        for (int I = 0; I < 5; ++I)
            Cases.push_back({Row.State, Days[I], Row.Codes[I]});
    }
    return Cases;
}
INSTANTIATE_TEST_SUITE_P(StateDays, HolidayCodeTable, testing::ValuesIn(StateDaysCases()));

// The holidays that states brought in later, in their first year and the
// year before.
const HolidayCase NewHolidays[] = {
    {4, {2017, 10, 31}, 0}, {4, {2018, 10, 31}, 18}, {5, {2017, 10, 31}, 0},  {5, {2018, 10, 31}, 18},
    {8, {2017, 10, 31}, 0}, {8, {2018, 10, 31}, 18}, {14, {2017, 10, 31}, 0}, {14, {2018, 10, 31}, 18},
    {2, {2018, 3, 8}, 0},   {2, {2019, 3, 8}, 20},   {7, {2022, 3, 8}, 0},    {7, {2023, 3, 8}, 20},
    {-1, {2018, 3, 8}, 0},  {-1, {2019, 3, 8}, 20},  {15, {2018, 9, 20}, 0},  {15, {2019, 9, 20}, 21},
    {-1, {2018, 9, 20}, 0}, {-1, {2019, 9, 20}, 21}, {3, {2023, 3, 8}, 0},    {12, {2023, 9, 20}, 0},
};
// In the year before each start the code is 0 and in the first year it is set; states 3 and 12
// still lack codes 20 and 21 afterwards.
INSTANTIATE_TEST_SUITE_P(NewHolidays, HolidayCodeTable, testing::ValuesIn(NewHolidays));

// The first day from From to To whose code is Code; invalid when none is.
QDate FindCode(int State, const QDate &From, const QDate &To, int Code)
{
    // A linear scan that includes To.
    for (QDate Day = From; Day <= To; Day = Day.addDays(1))
        if (HolidayCode(State, Day) == Code)
            return Day;
    return {};
}

TEST(DateTimeUtils, AdventAndTheSundaysBeforeItEveryYear)
{
    for (int Year = 1900; Year <= 2100; ++Year) {
        SCOPED_TRACE(Year);
        // The first Advent is looked for by its code among the seven days that can hold it, and
        // must turn out to be a Sunday.
        const QDate FirstAdvent = FindCode(-1, {Year, 11, 27}, {Year, 12, 3}, -16);
        ASSERT_TRUE(FirstAdvent.isValid());
        ASSERT_EQ(FirstAdvent.dayOfWeek(), 7);
        EXPECT_EQ(HolidayCode(-1, FirstAdvent.addDays(7)), -17);
        EXPECT_EQ(HolidayCode(-1, FirstAdvent.addDays(14)), -18);
        const QDate FourthAdvent = FirstAdvent.addDays(21);
        // The fourth Advent always comes before Christmas Day, and when it falls on the 24th,
        // Christmas Eve's code wins.
        EXPECT_LT(FourthAdvent, QDate(Year, 12, 25)) << Iso(FourthAdvent);
        EXPECT_EQ(HolidayCode(-1, FourthAdvent), FourthAdvent.day() == 24 ? -20 : -19);
        // The two Sundays before the first Advent carry codes 5 and 6, and state 12's code 19
        // falls 11 days before the first Advent.
        EXPECT_EQ(HolidayCode(-1, FirstAdvent.addDays(-7)), 5);
        EXPECT_EQ(HolidayCode(-1, FirstAdvent.addDays(-14)), 6);
        EXPECT_EQ(HolidayCode(12, FirstAdvent.addDays(-11)), 19);
    }
}

TEST(DateTimeUtils, HolidayNamesByCode)
{
    // Code 0, and codes outside -24..21, give an empty name.
    const std::pair<int, const char16_t *> Names[] = {
        {1, u"Neujahr"},
        {3, u"Tag der deutschen Einheit"},
        {16, u"Heilige 3 Könige"},
        {19, u"Buß- und Bettag"},
        {-1, u"Mariä Lichtmeß"},
        {-16, u"1. Advent"},
        {-20, u"Heiligabend"},
        {-24, u"Winteranfang"},
        {20, u"Internationaler Frauentag"},
        {21, u"Weltkindertag"},
        {0, u""},
        {22, u""},
        {-25, u""},
    };
    for (const auto &[Code, Name] : Names)
        EXPECT_EQ(HolidayName(Code), QString::fromUtf16(Name)) << Code;
    // Every code in the range except 0 must have a name of at most 25 characters.
    for (int Code = -24; Code <= 21; ++Code) {
        if (Code == 0)
            continue;
        EXPECT_FALSE(HolidayName(Code).isEmpty()) << Code;
        EXPECT_LE(HolidayName(Code).size(), 25) << Code;
    }
}

}  // namespace
