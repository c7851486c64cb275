#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>

class TThemeItem;

// The date of a day number (days since 1899-12-30); an invalid date for a
// negative number, which stands for "no date".
QDate DayNumberToDate(int DayNumber);

// One flag per day of a year: [month - 1][day - 1]. Days a month does not
// have stay 0.
using TDayTable = std::array<std::array<unsigned char, 31>, 12>;

// The days of one year on which entries come in (InDays) or go out
// (OutDays).
struct TDayMarks {
    int Year = 0;
    TDayTable InDays{};
    TDayTable OutDays{};

    // Whether Date lies in Year and is marked.
    bool In(const QDate &Date) const;
    bool Out(const QDate &Date) const;
};

// The marks of Year for Entries: a day is marked when at least one entry's
// incoming (outgoing) date falls on it. Entries without a date mark nothing.
TDayMarks ComputeDayMarks(const QList<TThemeItem *> &Entries, int Year);

// The entries whose incoming or outgoing date is Date, each once, ordered by
// theme (letter case aside), then by incoming date, then as in Entries.
QList<TThemeItem *> DayEntries(const QList<TThemeItem *> &Entries, const QDate &Date);

// The hint lines of the entries that come in (go out) on Date: a blue,
// underlined heading, then the names in the order of Entries, each on its
// own line and escaped for the mark-up; empty when there is none.
QString GetDayInDateHint(const QList<TThemeItem *> &Entries, const QDate &Date);
QString GetDayOutDateHint(const QList<TThemeItem *> &Entries, const QDate &Date);
