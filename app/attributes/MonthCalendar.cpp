/*
 * Lays out, paints and hit-tests the month-calendar grid, and converts between QDate and the
 * program's day numbers. TMonthCalendarLayout builds the list of cells for a shown date and cell
 * size each time it is needed, and PaintMonthCalendar and MonthCalendarHitTest each build one
 * afresh from the date the caller passes. A hit test may rewrite that date for navigation or a
 * pick, and the caller keeps it for the next paint. Day numbers convert through Julian days offset
 * by DayZero.
 */
#include "app/attributes/MonthCalendar.h"

#include "library/core/DateTimeUtils.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

// The eight columns are a week-number column and seven day columns. The nine rows are month row,
// day names, six weeks and year row.
constexpr int Columns = 8;
constexpr int Rows = 9;
// Six weeks always cover a month starting on any weekday.
constexpr int GridDays = 42;

// Day numbers count from 1899-12-30, Julian day 2415019.
constexpr qint64 DayZero = 2415019;

// The range that navigation and picks are clamped to.
const QDate FirstDate(1900, 1, 1);
const QDate LastDate(9999, 12, 31);

constexpr TColor HeaderColor = RGBToColor(0xE6, 0xE6, 0xE6);

QDate ShownDate(const QDate &Date, const QDate &Today)
{
    return Date.isValid() ? Date : Today;
}

}  // namespace

QDate DateOfWeekday(int Weekday, const QDate &Date)
{
    // Example: a Date on a Wednesday (dayOfWeek 3) with Weekday 1 adds -2 days and gives that
    // week's Monday.
    return Date.addDays(Weekday - Date.dayOfWeek());
}

TMonthCalendarLayout::TMonthCalendarLayout(int CellWidth, int CellHeight, const QDate &Date)
    : FCellWidth(CellWidth)
    , FCellHeight(CellHeight)
{
    const int Year = Date.year();
    const int Month = Date.month();

    AddCell(mcPrevMonth, 0, 0, 1, QStringLiteral("<"), clInfoBk, clWindowText);
    AddCell(mcMonthName, 1, 0, 6, QLocale().monthName(Month, QLocale::LongFormat), clInfoBk,
            clWindowText);
    AddCell(mcNextMonth, 7, 0, 1, QStringLiteral(">"), clInfoBk, clWindowText);

    static const char *const DayNames[] = {"KW", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    for (int Column = 0; Column < Columns; ++Column)
        AddCell(mcDayName, Column, 1, 1, QString::fromLatin1(DayNames[Column]), HeaderColor,
                Column == 7 ? clRed : clWindowText);

    // The grid's first day is the Monday on or before the first of the month. The week numbers
    // below are taken from each row's Monday.
    const QDate First = DateOfWeekday(1, QDate(Year, Month, 1));
    for (int Week = 0; Week < GridDays / 7; ++Week) {
        const QDate Monday = First.addDays(7 * Week);
        AddCell(mcWeek, 0, 2 + Week, 1, QString::number(WeekOfYear(Monday)), HeaderColor,
                clWindowText, Monday);
    }

    AddCell(mcPrevYear, 0, 8, 1, QStringLiteral("<"), clInfoBk, clWindowText);
    AddCell(mcYear, 1, 8, 6, QString::number(Year), clInfoBk, clWindowText);
    AddCell(mcNextYear, 7, 8, 1, QStringLiteral(">"), clInfoBk, clWindowText);

    // Example with I = 9: column 1 + 2 = 3 and row 2 + 1 = 3, the Wednesday of the second week.
    for (int I = 0; I < GridDays; ++I) {
        const QDate Day = First.addDays(I);
        TColor Background = clWindow;
        TColor TextColor = clWindowText;
        // The picked day's blue takes precedence over the grey of days in other months, and that
        // grey takes precedence over the red of Sundays.
        if (Day == Date) {
            Background = clBlue;
            TextColor = clWhite;
        } else if (Day.month() != Month) {
            TextColor = clSilver;
        } else if (Day.dayOfWeek() == Qt::Sunday) {
            TextColor = clRed;
        }
        AddCell(mcDay, 1 + I % 7, 2 + I / 7, 1, QString::number(Day.day()), Background, TextColor, Day);
    }
}

void TMonthCalendarLayout::AddCell(TMonthCellKind Kind, int Column, int Row, int Span,
                                   const QString &Text, TColor Background, TColor TextColor,
                                   const QDate &Date)
{
    // Each rectangle starts one pixel up and left and is one pixel larger, so neighbours share a
    // frame line. Example with a cell width of 20: column 2 spans x 39 to 59 and column 3 starts
    // at 59.
    const QRect Rect(Column * FCellWidth - 1, Row * FCellHeight - 1, Span * FCellWidth + 1,
                     FCellHeight + 1);
    FCells.append(TMonthCell{Kind, Rect, Text, Background, TextColor, Date});
}

const TMonthCell *TMonthCalendarLayout::CellAt(const QPoint &Point) const
{
    // Cells are tried in the order they were added, so the first match wins on a shared line.
    for (const TMonthCell &Cell : FCells) {
        if (Cell.Rect.contains(Point))
            return &Cell;
    }
    return nullptr;
}

QSize TMonthCalendarLayout::CellSize(const QFont &Font)
{
    const QFontMetrics Metrics(Font);
    return QSize(Metrics.horizontalAdvance(QStringLiteral("WW")), Metrics.height());
}

QSize TMonthCalendarLayout::PopupSize(const QSize &CellSize)
{
    // Example for cells of 20 x 15: 8 * 20 + 1 = 161 by 9 * 15 + 1 = 136.
    return QSize(Columns * CellSize.width() + 1, Rows * CellSize.height() + 1);
}

void DrawMonthCalendarCell(QPainter &Canvas, const QRect &Rect, TColor Background, TColor TextColor,
                           const QString &Text)
{
    // The pen is saved because the text colour replaces it, and it is restored to draw the frame.
    const QPen Frame = Canvas.pen();
    Canvas.fillRect(Rect, ColorToQColor(Background));
    Canvas.setPen(ColorToQColor(TextColor));
    Canvas.drawText(Rect, Qt::AlignCenter, Text);
    Canvas.setPen(Frame);
    Canvas.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the frame of a one-pixel pen inside Rect rather than one pixel
    // beyond its right and bottom edges.
    Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
}

void PaintMonthCalendar(QPainter &Canvas, int CellWidth, int CellHeight, const QDate &Date)
{
    const TMonthCalendarLayout Layout(CellWidth, CellHeight, ShownDate(Date, QDate::currentDate()));
    for (const TMonthCell &Cell : Layout.Cells())
        DrawMonthCalendarCell(Canvas, Cell.Rect, Cell.Background, Cell.TextColor, Cell.Text);
}

bool MonthCalendarHitTest(int X, int Y, int CellWidth, int CellHeight, QDate &Date, const QDate &Today)
{
    const QDate Shown = ShownDate(Date, Today);
    const TMonthCalendarLayout Layout(CellWidth, CellHeight, Shown);
    const TMonthCell *Cell = Layout.CellAt(QPoint(X, Y));
    if (!Cell)
        return false;

    // For the arrows Picked stays null. Only the month or the year changes, and the month wraps
    // within its year, so December's ">" goes to January of the same year.
    int Year = Shown.year();
    int Month = Shown.month();
    QDate Picked;
    switch (Cell->Kind) {
    case mcPrevMonth:
        Month = Month == 1 ? 12 : Month - 1;
        break;
    case mcNextMonth:
        Month = Month == 12 ? 1 : Month + 1;
        break;
    case mcPrevYear:
        --Year;
        break;
    case mcNextYear:
        ++Year;
        break;
    case mcMonthName:
    case mcYear:
        Picked = Today;
        break;
    case mcWeek:
    case mcDay:
        Picked = Cell->Date;
        break;
    case mcDayName:
        // The day names neither navigate nor pick, so Date keeps its value.
        return false;
    }
    if (!Picked.isValid()) {
        // Example: shown day 31 moved into a 30-day month becomes day 30. The year is held between
        // 1900 and 9999.
        Year = std::clamp(Year, FirstDate.year(), LastDate.year());
        Date = QDate(Year, Month, std::min(Shown.day(), DaysInMonth(Year, Month)));
        return false;
    }
    // A picked date outside the range is moved to its nearest end.
    Date = std::clamp(Picked, FirstDate, LastDate);
    return true;
}

QDate MonthCalendarStartDate(int DayNumber, const QDate &Today)
{
    // A negative day number means no date set, and gives Today.
    if (DayNumber < 0)
        return Today;
    return QDate::fromJulianDay(DayZero + DayNumber);
}

// The inverse of MonthCalendarStartDate for a valid date: the date DayZero + n comes back as n.
int MonthCalendarDayNumber(const QDate &Date)
{
    return int(Date.toJulianDay() - DayZero);
}
