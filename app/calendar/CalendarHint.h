#pragma once

#include "app/calendar/YearCalendarLayout.h"

#include <QDate>
#include <QList>
#include <QString>

class TThemeItem;
class TVacations;
struct TDayMarks;

// The mark-up of the year calendar's hint for Date with the pointer in
// Corner of its cell: the date in bold on the first line, then
// - over a marked corner, the entries that come in (bottom-right) or go
//   out (top-right) that day;
// - elsewhere the public holiday or observance day of the whole country,
//   else the school holiday period and its state, else nothing.
QString CalendarHintText(const QDate &Date, TDayCorner Corner, const TDayMarks &Marks,
                         const QList<TThemeItem *> &Entries, const TVacations &Vacations);
