/*
 * Holds the calendar date, set to the system date when static initialization runs.
 */
#include "app/PVCalendar.h"

QDate CalendarDate = QDate::currentDate();
