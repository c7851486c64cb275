#pragma once

#include "platform/core/Colors.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class TVacations;
struct TDayMarks;

// The year calendar: twelve month sheets stacked from January to December,
// each 8 cells wide and 8 cells high.
//
//   row 0      "Januar 2024" (the title, over the whole width)
//   row 1      "KW"            "Mo" .. "So"
//   rows 2..7  ISO week number  the days, Monday to Sunday
//
// The first day stands in row 2 in the column of its weekday; a week row
// gets its number only when it holds days of the month.

// The colours of the sheets ($00BBGGRR).
struct TCalendarColors {
    TColor Title = 0xCDCDCD;
    // The week column and the "KW" cell.
    TColor Week = 0xE5E5E5;
    // The day area and the weekday names.
    TColor Days = 0xF9F9F9;
    // Text of Sundays, public holidays and "So".
    TColor Holiday = clRed;
    // Text of observance days.
    TColor Observance = 0x58B000;
    // Background of today.
    TColor Today = clRed;
    // Frame of the selected day.
    TColor Selection = 0xC0C0C0;
    // Background of school holidays.
    TColor Vacation = 0xEFEFEF;
    // The corner marks of incoming and outgoing days.
    TColor InMark = clGray;
    TColor OutMark = clFuchsia;
};

enum TSheetCellKind {
    // Backgrounds of the week column and the day area below the title.
    skWeekArea,
    skDayArea,
    skTitle,
    skWeekHeader,
    skDayName,
    skWeek,
    skDay
};

struct TSheetCell {
    TSheetCellKind Kind;
    // In calendar coordinates: sheet m (0..11) begins 8 cells down from
    // sheet m - 1.
    QRect Rect;
    QString Text;
    TColor Background;
    TColor TextColor;
    // Day cells: the day; week cells: the first day of the row.
    QDate Date;
    // Day cells: framed as the selected day, marked in the bottom-right
    // corner (an entry comes in) and in the top-right corner (one goes out).
    bool Selected = false;
    bool InMark = false;
    bool OutMark = false;
};

// What the sheets show besides the days themselves.
struct TSheetView {
    QDate Selected;
    QDate Today;
    // The state index for public holidays (see HolidayCode).
    int State = -1;
    // Both may be null: no school holidays, no marks.
    const TVacations *Vacations = nullptr;
    const TDayMarks *Marks = nullptr;
    TCalendarColors Colors;
};

// The corner of a day cell under a point: the 5 x 5 squares at the
// bottom-right (incoming mark) and the top-right (outgoing mark).
enum TDayCorner { dcNone, dcIn, dcOut };
TDayCorner DayCornerAt(const QRect &Cell, const QPoint &Point);

class TYearCalendarLayout {
public:
    explicit TYearCalendarLayout(const QSize &CellSize);

    // The cell size for the calendar's font: the font's pixel height + 6
    // high and 1.6 times that wide.
    static QSize CellSizeForFont(const QFont &Font);

    QSize CellSize() const { return FCell; }
    // All twelve sheets.
    QSize Size() const;
    QRect SheetRect(int Month) const;
    // The months whose sheets meet Rect, from the top.
    QList<int> SheetsIn(const QRect &Rect) const;

    // The cell of a day of the sheet of its month; Date must be valid.
    QRect DayRect(const QDate &Date) const;
    // The day of Year under Point: true with Date and its cell; false, and
    // both unchanged, between the days.
    bool DayAt(const QPoint &Point, int Year, QDate &Date, QRect &CellRect) const;

    // The cells of the sheet of Month in Year, in painting order.
    QList<TSheetCell> SheetCells(int Year, int Month, const TSheetView &View) const;

    // Where the calendar is scrolled to show Month: the sheet before it at
    // the top.
    int ScrollTopFor(int Month) const;

private:
    QSize FCell;
};

// Font at the size whose character cell is at most CellHeight pixels high.
QFont SheetFont(const QFont &Font, int CellHeight);

// Draws Cells (of SheetCells) in the painter's font.
void PaintCalendarSheet(QPainter &Canvas, const QList<TSheetCell> &Cells, const TCalendarColors &Colors);

// Fills Rect with Background and draws Text in TextColor, centred or
// 2 pixels in from the left and top.
void DrawCellText(QPainter &Canvas, const QRect &Rect, const QString &Text, TColor Background,
                  TColor TextColor, bool HCentre, bool VCentre);
