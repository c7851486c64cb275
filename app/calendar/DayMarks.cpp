/*
 * Turns the entries' incoming and outgoing day numbers into per-year day flags, day lists and hint
 * text for the year calendar. ComputeDayMarks fills the two tables once per year, and
 * TDayMarks::In and Out answer lookups from them. DayEntries and the two hint functions rescan the
 * entries for one date instead. Each of them maps day numbers through DayNumberToDate, so negative
 * numbers never match a date.
 */
#include "app/calendar/DayMarks.h"

#include "data/ThemeItems.h"
#include "library/Hint.h"

#include <QStringList>

#include <algorithm>

namespace {

// Day numbers count from 1899-12-30, Julian day 2415019.
constexpr qint64 DayZero = 2415019;

// The year check stops a date of another year from reading the same month and day of this table.
bool Marked(const TDayTable &Table, int Year, const QDate &Date)
{
    return Date.isValid() && Date.year() == Year && Table[Date.month() - 1][Date.day() - 1] != 0;
}

void Mark(TDayTable &Table, int Year, int DayNumber)
{
    const QDate Date = DayNumberToDate(DayNumber);
    int DateYear = 0;
    int Month = 0;
    int Day = 0;
    Date.getDate(&DateYear, &Month, &Day);
    // Invalid dates, which come from negative day numbers, and dates outside Year leave the table
    // unchanged.
    if (Date.isValid() && DateYear == Year)
        Table[Month - 1][Day - 1] = 1;
}

// Day selects the member, InDate or OutDate, whose date is compared with Date.
QString EntriesHint(const QList<TThemeItem *> &Entries, const QDate &Date, int (TThemeItem::*Day)() const,
                    const QString &Heading)
{
    QStringList Names;
    if (!Date.isValid())
        return {};
    for (const TThemeItem *Item : Entries) {
        if (DayNumberToDate((Item->*Day)()) == Date)
            Names.append(EscapeMarkup(Item->Name()));
    }
    if (Names.isEmpty())
        return {};
    return Heading + Names.join(QStringLiteral("<BR>"));
}

}  // namespace

QDate DayNumberToDate(int DayNumber)
{
    if (DayNumber < 0)
        return {};
    // For example, day number 0 gives Julian day 2415019, which is 1899-12-30, and 1 gives
    // 1899-12-31.
    return QDate::fromJulianDay(DayZero + DayNumber);
}

bool TDayMarks::In(const QDate &Date) const
{
    return Marked(InDays, Year, Date);
}

bool TDayMarks::Out(const QDate &Date) const
{
    return Marked(OutDays, Year, Date);
}

TDayMarks ComputeDayMarks(const QList<TThemeItem *> &Entries, int Year)
{
    TDayMarks Result;
    Result.Year = Year;
    for (const TThemeItem *Item : Entries) {
        Mark(Result.InDays, Year, Item->InDate());
        Mark(Result.OutDays, Year, Item->OutDate());
    }
    return Result;
}

QList<TThemeItem *> DayEntries(const QList<TThemeItem *> &Entries, const QDate &Date)
{
    QList<TThemeItem *> Result;
    if (!Date.isValid())
        return Result;
    for (TThemeItem *Item : Entries) {
        // Because of the or test, an entry whose two dates both fall on Date is appended only
        // once.
        if (DayNumberToDate(Item->InDate()) == Date || DayNumberToDate(Item->OutDate()) == Date)
            Result.append(Item);
    }
    // The stable sort keeps the Entries order among items that have the same theme and incoming
    // date.
    std::stable_sort(Result.begin(), Result.end(), [](const TThemeItem *A, const TThemeItem *B) {
        const int Themes = CompareThemes(A->Theme(), B->Theme());
        return Themes != 0 ? Themes < 0 : A->InDate() < B->InDate();
    });
    return Result;
}

QString GetDayInDateHint(const QList<TThemeItem *> &Entries, const QDate &Date)
{
    return EntriesHint(Entries, Date, &TThemeItem::InDate,
                       QStringLiteral("<C=BLUE><U>Eingang:</U></C><BR>"));
}

QString GetDayOutDateHint(const QList<TThemeItem *> &Entries, const QDate &Date)
{
    return EntriesHint(Entries, Date, &TThemeItem::OutDate,
                       QStringLiteral("<C=BLUE><U>Ausgang:</U></C><BR>"));
}
