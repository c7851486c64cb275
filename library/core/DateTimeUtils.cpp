/*
 * Calendar arithmetic on QDate: ISO week start and number, leap years and month lengths, Easter
 * Sunday by Gauss's rule, and holidays. HolidayCode builds each candidate date of the year from
 * fixed days, Easter, Christmas and the fourth Advent. It keeps the code of the last candidate
 * equal to the date. The Has... predicates decide by state and year which regional holidays are
 * tried at all. HolidayName maps a code back to a name through the two tables, whose order must
 * match the codes HolidayCode uses.
 */
#include "library/core/DateTimeUtils.h"

#include <iterator>

namespace {

// February is stored as 28 days; DaysInMonth adds the leap day itself.
constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Entry Code - 1 for the public holidays 1..21.
constexpr const char16_t *PublicHolidayNames[] = {
    u"Neujahr",
    u"Maifeiertag",
    u"Tag der deutschen Einheit",
    u"Allerheiligen",
    u"Totensonntag",
    u"Volkstrauertag",
    u"1. Weihnachtstag",
    u"2. Weihnachtstag",
    u"Karfreitag",
    u"Ostersonntag",
    u"Ostermontag",
    u"Christi Himmelfahrt",
    u"Pfingstsonntag",
    u"Pfingstmontag",
    u"Fronleichnam",
    u"Heilige 3 Könige",
    u"Mariä Himmelfahrt",
    u"Reformationstag",
    u"Buß- und Bettag",
    u"Internationaler Frauentag",
    u"Weltkindertag",
};

// Entry -Code - 1 for the observance days -1..-24.
constexpr const char16_t *ObservanceDayNames[] = {
    u"Mariä Lichtmeß",
    u"Valentinstag",
    u"Weiberfastnacht",
    u"Rosenmontag",
    u"Fastnacht",
    u"Aschermittwoch",
    u"Mariä Verkündigung",
    u"Palmsonntag",
    u"Gründonnerstag",
    u"Muttertag",
    u"Peter und Paul",
    u"Mariä Geburt",
    u"Erntedankfest",
    u"Mariä Empfängnis",
    u"Silvester",
    u"1. Advent",
    u"2. Advent",
    u"3. Advent",
    u"4. Advent",
    u"Heiligabend",
    u"Frühlingsanfang",
    u"Sommmeranfang",
    u"Herbstanfang",
    u"Winteranfang",
};

// Both counts follow the table sizes, so HolidayName's range checks grow with the tables.
constexpr int PublicHolidayCount = static_cast<int>(std::size(PublicHolidayNames));
constexpr int ObservanceDayCount = static_cast<int>(std::size(ObservanceDayNames));

// The first Sunday on or after Day.
QDate SundayFrom(const QDate &Day)
{
    // dayOfWeek runs from Monday 1 to Sunday 7, so a Sunday adds 0 days and is its own result, and
    // a Wednesday (3) adds 4.
    return Day.addDays(7 - Day.dayOfWeek());
}

// A negative state index stands for no particular state: it gets every
// holiday that some state keeps.
bool AnyState(int State)
{
    return State < 0;
}

// Each predicate lists the states that keep one regional holiday; a negative state passes every
// one of them.
bool HasAllSaints(int State)
{
    return AnyState(State) || State == gsBadenWuerttemberg || State == gsBayern || State == gsNordrheinWestfalen
        || State == gsRheinlandPfalz || State == gsSaarland;
}

bool HasCorpusChristi(int State)
{
    return AnyState(State) || State == gsBadenWuerttemberg || State == gsBayern || State == gsHessen
        || State == gsNordrheinWestfalen || State == gsRheinlandPfalz || State == gsSaarland;
}

bool HasEpiphany(int State)
{
    return AnyState(State) || State == gsBadenWuerttemberg || State == gsBayern || State == gsSachsenAnhalt;
}

bool HasAssumption(int State)
{
    return AnyState(State) || State == gsBayern || State == gsSaarland;
}

// The northern states keep Reformation Day since 2018.
bool HasReformationDay(int State, int Year)
{
    // These states keep the day in every year, with no check on Year.
    if (AnyState(State) || State == gsBrandenburg || State == gsMecklenburgVorpommern || State == gsSachsen
        || State == gsSachsenAnhalt || State == gsThueringen)
        return true;
    return Year >= 2018
        && (State == gsBremen || State == gsHamburg || State == gsNiedersachsen || State == gsSchleswigHolstein);
}

bool HasRepentanceDay(int State)
{
    return AnyState(State) || State == gsSachsen;
}

// International Women's Day: Berlin since 2019, Mecklenburg-Vorpommern
// since 2023.
bool HasWomensDay(int State, int Year)
{
    // With no particular state the day counts from 2019, the earliest year any state keeps it.
    if (AnyState(State) || State == gsBerlin)
        return Year >= 2019;
    return State == gsMecklenburgVorpommern && Year >= 2023;
}

// World Children's Day: Thüringen since 2019.
bool HasChildrensDay(int State, int Year)
{
    return (AnyState(State) || State == gsThueringen) && Year >= 2019;
}

}  // namespace

// 4 January always lies in ISO week 1, so stepping back to its Monday gives week 1. For 2020, 4
// January is a Saturday (6), 1 - 6 = -5 gives 30 December 2019. Week is widened to 64 bits before
// the multiplication.
QDate StartOfIsoWeek(int Week, int Year)
{
    const QDate Fourth(Year, 1, 4);
    // QDate has no year 0, so Year 0 gives an invalid date here.
    if (!Fourth.isValid())
        return {};
    return Fourth.addDays(1 - Fourth.dayOfWeek() + (qint64(Week) - 1) * 7);
}

int WeekOfYear(const QDate &Date)
{
    if (!Date.isValid())
        return 0;
    // A week's number is that of its Thursday, counted in the Thursday's own year. Monday 28
    // December 2020 gives Thursday 31 December, day 366, (365) / 7 + 1 = 53.
    const QDate Thursday = Date.addDays(4 - Date.dayOfWeek());
    return (Thursday.dayOfYear() - 1) / 7 + 1;
}

bool IsLeapYear(int Year)
{
    // 1900 is not a leap year, 2000 is.
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int DaysInMonth(int Year, int Month)
{
    if (Month < 1 || Month > 12)
        return 0;
    // February 2024 gives 28 + 1 = 29.
    return MonthDays[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

int ToIsoDayOfWeek(int DayOfWeek)
{
    if (DayOfWeek < 1 || DayOfWeek > 7)
        return 0;
    // Sunday 1 becomes 7, Monday 2 becomes 1.
    return DayOfWeek == 1 ? 7 : DayOfWeek - 1;
}

int DayOfYear(const QDate &Date)
{
    return Date.isValid() ? Date.dayOfYear() : 0;
}

// Gauss's Easter rule with the century terms M and N of the Gregorian
// calendar, and its two exceptions for late April.
QDate EasterSunday(int Year)
{
    if (Year < 1 || Year > 9999)
        return {};
    // For 2024: k = 20, p = 6, q = 5, M = 24, N = 5, a = 10, b = 0, c = 1, d = 4, e = 5. That
    // gives 22 + 4 + 5 = 31, so 31 March.
    const int k = Year / 100;
    const int p = (13 + 8 * k) / 25;
    const int q = k / 4;
    const int M = (15 - p + k - q) % 30;
    const int N = (4 + k - q) % 7;
    const int a = Year % 19;
    const int b = Year % 4;
    const int c = Year % 7;
    const int d = (19 * a + M) % 30;
    const int e = (2 * b + 4 * c + 6 * d + N) % 7;
    // Without these two cases the sum below would give 26 April and 25 April.
    if (d == 29 && e == 6)
        return QDate(Year, 4, 19);
    if (d == 28 && e == 6 && (11 * M + 11) % 30 < 19)
        return QDate(Year, 4, 18);
    // A sum beyond 31 runs into April, e.g. 40 gives 9 April.
    const int MarchDay = 22 + d + e;
    return MarchDay <= 31 ? QDate(Year, 3, MarchDay) : QDate(Year, 4, MarchDay - 31);
}

// The candidates are tried in a fixed order and a later match wins, so a
// public holiday outranks an observance day on the same date.
int HolidayCode(int State, const QDate &Date)
{
    if (!Date.isValid())
        return 0;
    const int Year = Date.year();
    const QDate Easter = EasterSunday(Year);
    const QDate Christmas(Year, 12, 25);
    // Rose Monday is 48 days before Easter. Weiberfastnacht, Shrove Tuesday and Ash Wednesday are
    // taken from it below.
    const QDate RoseMonday = Easter.addDays(-48);
    // The fourth Advent: the Sunday strictly before Christmas.
    const QDate LastAdvent = Christmas.addDays(-Christmas.dayOfWeek());
    // The Sunday on or after 1 May plus a week is May's second Sunday. If that falls on Whit
    // Sunday (Easter + 49), the line below takes the first Sunday instead.
    QDate MothersDay = SundayFrom(QDate(Year, 5, 1)).addDays(7);
    if (MothersDay == Easter.addDays(49))
        MothersDay = MothersDay.addDays(-7);

    // 0 stays when no candidate matches.
    int Result = 0;
    const auto Match = [&](const QDate &Day, int Code) {
        if (Day == Date)
            Result = Code;
    };
    // Observance days come first so that any public holiday on the same date overwrites them. The
    // season starts (-21..-24) are never tried.
    Match(QDate(Year, 2, 2), -1);
    Match(QDate(Year, 2, 14), -2);
    Match(RoseMonday.addDays(-4), -3);
    Match(RoseMonday, -4);
    Match(RoseMonday.addDays(1), -5);
    Match(RoseMonday.addDays(2), -6);
    Match(QDate(Year, 3, 25), -7);
    Match(Easter.addDays(-7), -8);
    Match(Easter.addDays(-3), -9);
    Match(MothersDay, -10);
    Match(QDate(Year, 6, 29), -11);
    Match(QDate(Year, 9, 8), -12);
    Match(SundayFrom(QDate(Year, 10, 1)), -13);
    Match(QDate(Year, 12, 8), -14);
    Match(QDate(Year, 12, 31), -15);
    Match(LastAdvent.addDays(-21), -16);
    Match(LastAdvent.addDays(-14), -17);
    Match(LastAdvent.addDays(-7), -18);
    Match(LastAdvent, -19);
    Match(Christmas.addDays(-1), -20);

    // Among public holidays the later match wins too. In 2008 Ascension (Easter + 39) fell on 1
    // May, and code 12 replaces 2.
    Match(QDate(Year, 1, 1), 1);
    Match(QDate(Year, 5, 1), 2);
    Match(QDate(Year, 10, 3), 3);
    if (HasAllSaints(State))
        Match(QDate(Year, 11, 1), 4);
    // Totensonntag is the Sunday four weeks before the fourth Advent, and Volkstrauertag the
    // Sunday a week earlier.
    Match(LastAdvent.addDays(-28), 5);
    Match(LastAdvent.addDays(-35), 6);
    Match(Christmas, 7);
    Match(Christmas.addDays(1), 8);
    Match(Easter.addDays(-2), 9);
    Match(Easter, 10);
    Match(Easter.addDays(1), 11);
    Match(Easter.addDays(39), 12);
    Match(Easter.addDays(49), 13);
    Match(Easter.addDays(50), 14);
    if (HasCorpusChristi(State))
        Match(Easter.addDays(60), 15);
    if (HasEpiphany(State))
        Match(QDate(Year, 1, 6), 16);
    if (HasAssumption(State))
        Match(QDate(Year, 8, 15), 17);
    if (HasReformationDay(State, Year))
        Match(QDate(Year, 10, 31), 18);
    // The Wednesday before Totensonntag. In 2024 the fourth Advent is 22 December, and 32 days
    // earlier is 20 November.
    if (HasRepentanceDay(State))
        Match(LastAdvent.addDays(-32), 19);
    if (HasWomensDay(State, Year))
        Match(QDate(Year, 3, 8), 20);
    if (HasChildrensDay(State, Year))
        Match(QDate(Year, 9, 20), 21);
    return Result;
}

// Codes -21..-24 have names here although HolidayCode never returns them.
QString HolidayName(int Code)
{
    if (Code >= 1 && Code <= PublicHolidayCount)
        return QString::fromUtf16(PublicHolidayNames[Code - 1]);
    if (Code <= -1 && Code >= -ObservanceDayCount)
        return QString::fromUtf16(ObservanceDayNames[-Code - 1]);
    return {};
}
