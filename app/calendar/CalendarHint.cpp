/*
 * Builds the text of the year calendar's hover hint. The first line is the date in bold. Below it
 * come the entries of a marked corner or, when there are none, the holiday or school holiday of
 * that day.
 */
#include "app/calendar/CalendarHint.h"

#include "app/calendar/DayMarks.h"
#include "app/calendar/Vacations.h"
#include "app/editor/EditActions.h"
#include "library/core/DateTimeUtils.h"

namespace {

// The holiday of Date for no particular state, else its school holiday.
QString DayText(const QDate &Date, const TVacations &Vacations)
{
    // A nonzero code names a holiday and takes precedence over any school holiday.
    const int Code = HolidayCode(-1, Date);
    if (Code != 0)
        return HolidayName(Code);
    QString Name;
    if (Vacations.FindVacation(Name, Date))
        return Name + QStringLiteral(" in ") + Vacations.VacationState();
    return {};
}

}  // namespace

QString CalendarHintText(const QDate &Date, TDayCorner Corner, const TDayMarks &Marks,
                         const QList<TThemeItem *> &Entries, const TVacations &Vacations)
{
    QString Text;
    // The corner test comes first, so away from the two corners, or over an unmarked one, the hint
    // shows only the day text.
    if (Corner == dcIn && Marks.In(Date))
        Text = GetDayInDateHint(Entries, Date);
    else if (Corner == dcOut && Marks.Out(Date))
        Text = GetDayOutDateHint(Entries, Date);
    if (Text.isEmpty())
        Text = DayText(Date, Vacations);
    return QStringLiteral("<B>Datum: ") + ShortDateText(Date) + QStringLiteral("</B><BR>") + Text;
}
