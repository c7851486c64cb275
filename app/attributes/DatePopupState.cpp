/*
 * Define the shared pop-up state; both dates start as null QDates.
 */
#include "app/attributes/DatePopupState.h"

QDate InDatePopupDate;
QDate OutDatePopupDate;
bool PopupDayHit = false;
