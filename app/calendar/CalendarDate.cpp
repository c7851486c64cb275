/*
 * Defines the shared selected date, which starts as today when static variables are initialised.
 */
#include "app/calendar/CalendarDate.h"

QDate CalendarDate = QDate::currentDate();
