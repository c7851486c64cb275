#pragma once

#include <QDate>

// The month pop-ups' state, shared by the attribute panel and the find
// dialog: the dates the incoming and outgoing pop-ups show, and whether the
// last pop-up closed on a picked day.
extern QDate InDatePopupDate;
extern QDate OutDatePopupDate;
extern bool PopupDayHit;
