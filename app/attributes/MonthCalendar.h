#pragma once

#include "platform/core/Colors.h"

#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QFont;
class QPainter;

// The month calendar that the date fields open in a pop-up panel: a grid
// of 8 columns by 9 rows of cells.
//
//   row 0      "<" (month back)   month name   ">" (month on)
//   row 1      "KW"               "Mo" .. "Sa"  "So"
//   rows 2..7  ISO week number    Monday .. Saturday  Sunday
//   row 8      "<" (year back)    year          ">" (year on)
//
// The grid shows 42 days from the Monday on or before the first of the
// month. The routines keep no state: the caller holds the shown and picked
// date and hands it in. Dates stay within the years 1900 to 9999.

enum TMonthCellKind {
    mcPrevMonth,
    mcMonthName,
    mcNextMonth,
    mcDayName,
    mcWeek,
    mcPrevYear,
    mcYear,
    mcNextYear,
    mcDay
};

struct TMonthCell {
    TMonthCellKind Kind;
    // The cell with its frame in client coordinates. Neighbouring cells
    // share their frame line, and the first row and column start at -1.
    QRect Rect;
    QString Text;
    TColor Background;
    TColor TextColor;
    // The day of a day cell, the Monday of a week cell; null otherwise.
    QDate Date;
};

// The cells of the calendar that shows Date (a valid date) as the picked
// day, for cells of CellWidth x CellHeight pixels.
class TMonthCalendarLayout {
public:
    TMonthCalendarLayout(int CellWidth, int CellHeight, const QDate &Date);

    // In painting order.
    const QList<TMonthCell> &Cells() const { return FCells; }
    // The cell under Point, null when there is none. A point on a shared
    // frame line belongs to the earlier cell of Cells().
    const TMonthCell *CellAt(const QPoint &Point) const;

    // The size of the cells for Font: the width of "WW" and the text height.
    static QSize CellSize(const QFont &Font);
    // The outer size of the pop-up panel, its single-line border included.
    static QSize PopupSize(const QSize &CellSize);

private:
    void AddCell(TMonthCellKind Kind, int Column, int Row, int Span, const QString &Text,
                 TColor Background, TColor TextColor, const QDate &Date = {});

    int FCellWidth;
    int FCellHeight;
    QList<TMonthCell> FCells;
};

// The date of Weekday (Monday 1 .. Sunday 7) in the week of Date.
QDate DateOfWeekday(int Weekday, const QDate &Date);

// Fills Rect with Background, writes Text centred in TextColor and frames
// the cell with the painter's pen.
void DrawMonthCalendarCell(QPainter &Canvas, const QRect &Rect, TColor Background, TColor TextColor,
                           const QString &Text);

// Draws the month of Date with Date marked as the picked day, in the
// painter's font; an invalid Date stands for today.
void PaintMonthCalendar(QPainter &Canvas, int CellWidth, int CellHeight, const QDate &Date);

// Applies a press at the client point (X, Y) to Date. The arrows of the top
// row turn the month within its year, those of the bottom row the year; a
// day the new month lacks becomes its last day. They give false. A day,
// a week number (its Monday), the month name or the year (both today) is
// picked: Date becomes it and the result is true. A press on the day names
// or on no cell changes nothing and gives false. An invalid Date stands for
// Today.
bool MonthCalendarHitTest(int X, int Y, int CellWidth, int CellHeight, QDate &Date,
                          const QDate &Today = QDate::currentDate());

// The date a calendar opens on for a date field's day number (days since
// 1899-12-30): Today when the field has no date (a negative number).
QDate MonthCalendarStartDate(int DayNumber, const QDate &Today = QDate::currentDate());
// The day number of a picked date.
int MonthCalendarDayNumber(const QDate &Date);
