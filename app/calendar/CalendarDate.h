#pragma once

#include <QDate>

// The day selected in the year calendar: today when the program starts,
// then the day last clicked. Ctrl+Shift+D and a day dragged into the entry
// editor insert it.
extern QDate CalendarDate;
