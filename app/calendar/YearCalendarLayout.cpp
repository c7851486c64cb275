/*
 * Computes the pixel geometry of the twelve stacked month sheets and turns one month into a list
 * of coloured, labelled cells that PaintCalendarSheet draws. All positions derive from one cell
 * size. Each sheet is 8 cells wide and 8 cells high: a title row, a day-name row and up to six
 * week rows, with column 0 for week numbers. DayPlace and DayAt are inverses, one mapping a date
 * to its cell and the other a point back to a date. DayCornerAt matches the corner triangles drawn
 * on each day.
 */
#include "app/calendar/YearCalendarLayout.h"

#include "app/calendar/DayMarks.h"
#include "app/calendar/Vacations.h"
#include "app/common/WindowUtils.h"
#include "library/core/DateTimeUtils.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// Column 0 holds week numbers and columns 1 to 7 hold Monday to Sunday; rows 0 and 1 are the title
// and the day names.
constexpr int SheetColumns = 8;
constexpr int SheetRows = 8;
constexpr int FirstDayRow = 2;
// The corner squares of a day cell that show the marks' hints.
constexpr int CornerSize = 5;

const char16_t *const MonthNames[] = {u"Januar", u"Februar", u"März",     u"April",
                                      u"Mai",    u"Juni",    u"Juli",     u"August",
                                      u"September", u"Oktober", u"November", u"Dezember"};

const char *const DayNames[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

// The column (1..7) and row of a day's cell within its sheet.
QPoint DayPlace(const QDate &Date)
{
    // Index counts cells from the Monday of the month's first week. For example, 1 February 2024
    // is a Thursday, so the 1st has index 3 (column 4, row 2) and the 29th has index 31 (column 4,
    // row 6). A 31-day month that starts on a Sunday reaches index 36, which lands in row 7, the
    // last row.
    const int Index = QDate(Date.year(), Date.month(), 1).dayOfWeek() - 1 + Date.day() - 1;
    return QPoint(1 + Index % 7, FirstDayRow + Index / 7);
}

TColor DayTextColor(const QDate &Date, int HolidayCodeOfDay, TColor Background, const TCalendarColors &Colors)
{
    const bool Sunday = Date.dayOfWeek() == Qt::Sunday;
    // Sundays take the holiday colour whatever the code. Otherwise a zero code uses the contrast
    // of the background, a negative code the observance colour and a positive code the holiday
    // colour.
    if (HolidayCodeOfDay == 0 || Sunday)
        return Sunday ? Colors.Holiday : GetContrastColor(Background);
    return HolidayCodeOfDay < 0 ? Colors.Observance : Colors.Holiday;
}

}  // namespace

TDayCorner DayCornerAt(const QRect &Cell, const QPoint &Point)
{
    const int Right = Cell.x() + Cell.width();
    const int Bottom = Cell.y() + Cell.height();
    // Only the rightmost 5 pixels of the cell count. Within them, the bottom 5 rows give the
    // incoming corner and the top 5 rows the outgoing one.
    if (Point.x() < Right - CornerSize || Point.x() >= Right)
        return dcNone;
    if (Point.y() >= Bottom - CornerSize && Point.y() < Bottom)
        return dcIn;
    if (Point.y() >= Cell.y() && Point.y() < Cell.y() + CornerSize)
        return dcOut;
    return dcNone;
}

TYearCalendarLayout::TYearCalendarLayout(const QSize &CellSize)
    : FCell(CellSize)
{
}

QSize TYearCalendarLayout::CellSizeForFont(const QFont &Font)
{
    // For example, a font of 11 pixels gives a cell 17 pixels high and round(27.2) = 27 pixels
    // wide.
    const int Height = QFontInfo(Font).pixelSize() + 6;
    return QSize(static_cast<int>(std::nearbyint(1.6 * Height)), Height);
}

QSize TYearCalendarLayout::Size() const
{
    // All twelve sheets stack vertically, so the height is 12 × 8 = 96 cell heights.
    return QSize(SheetColumns * FCell.width(), 12 * SheetRows * FCell.height());
}

QRect TYearCalendarLayout::SheetRect(int Month) const
{
    const int SheetHeight = SheetRows * FCell.height();
    return QRect(0, (Month - 1) * SheetHeight, SheetColumns * FCell.width(), SheetHeight);
}

QList<int> TYearCalendarLayout::SheetsIn(const QRect &Rect) const
{
    QList<int> Months;
    for (int Month = 1; Month <= 12; ++Month) {
        if (SheetRect(Month).intersects(Rect))
            Months.append(Month);
    }
    return Months;
}

QRect TYearCalendarLayout::DayRect(const QDate &Date) const
{
    const QPoint Place = DayPlace(Date);
    return QRect(Place.x() * FCell.width(), SheetRect(Date.month()).top() + Place.y() * FCell.height(),
                 FCell.width(), FCell.height());
}

bool TYearCalendarLayout::DayAt(const QPoint &Point, int Year, QDate &Date, QRect &CellRect) const
{
    // Points in the week-number column, right of the sheets or above the top are not days. An
    // empty cell size would cause a division by zero below.
    if (FCell.isEmpty() || Point.x() < FCell.width() || Point.x() >= Size().width() || Point.y() < 0)
        return false;
    const int Month = Point.y() / (SheetRows * FCell.height()) + 1;
    if (Month > 12)
        return false;
    const QDate First(Year, Month, 1);
    if (!First.isValid())
        return false;
    const int Column = Point.x() / FCell.width();
    const int Row = (Point.y() - SheetRect(Month).top()) / FCell.height();
    // Inverts DayPlace: in February 2024 the first day is a Thursday (4), so column 4 in row 2
    // gives 0 + 4 - 4 + 1 = 1. Cells before the 1st or after the last day give out-of-range
    // numbers.
    const int Day = (Row - FirstDayRow) * 7 + Column - First.dayOfWeek() + 1;
    if (Row < FirstDayRow || Day < 1 || Day > First.daysInMonth())
        return false;
    // Date and CellRect are written only on a hit, so callers keep their values on a miss.
    Date = QDate(Year, Month, Day);
    CellRect = DayRect(Date);
    return true;
}

QList<TSheetCell> TYearCalendarLayout::SheetCells(int Year, int Month, const TSheetView &View) const
{
    const int W = FCell.width();
    const int H = FCell.height();
    const TCalendarColors &Colors = View.Colors;
    const QRect Sheet = SheetRect(Month);
    const int Top = Sheet.top();
    auto CellRect = [&](int Column, int Row) { return QRect(Column * W, Top + Row * H, W, H); };

    QList<TSheetCell> Cells;
    // The two background areas come first, so the later title, header, week and day cells paint
    // over them.
    Cells.append({skWeekArea, QRect(0, Top + H, W, (SheetRows - 1) * H), {}, Colors.Week, clBlack, {}});
    Cells.append({skDayArea, QRect(W, Top + H, (SheetColumns - 1) * W, (SheetRows - 1) * H), {}, Colors.Days,
                  clBlack, {}});
    Cells.append({skTitle, QRect(0, Top, SheetColumns * W, H),
                  QString::fromUtf16(MonthNames[Month - 1]) + QLatin1Char(' ') + QString::number(Year),
                  Colors.Title, GetContrastColor(Colors.Title), {}});
    Cells.append({skWeekHeader, CellRect(0, 1), QStringLiteral("KW"), Colors.Week, GetContrastColor(Colors.Week), {}});
    for (int Column = 1; Column <= 7; ++Column)
        Cells.append({skDayName, CellRect(Column, 1), QString::fromLatin1(DayNames[Column - 1]), Colors.Days,
                      Column == 7 ? Colors.Holiday : GetContrastColor(Colors.Days), {}});

    const QDate First(Year, Month, 1);
    if (!First.isValid())
        return Cells;
    int WeekRow = -1;
    for (int Day = 1; Day <= First.daysInMonth(); ++Day) {
        const QDate Date(Year, Month, Day);
        const QPoint Place = DayPlace(Date);
        // A week-number cell is added once per row, for the first day of that row that lies within
        // the month.
        if (Place.y() != WeekRow) {
            WeekRow = Place.y();
            Cells.append({skWeek, CellRect(0, WeekRow), QString::number(WeekOfYear(Date)), Colors.Week,
                          GetContrastColor(Colors.Week), Date});
        }
        QString VacationName;
        // A school holiday colours the background; for today, the today colour replaces it and the
        // text switches to that colour's contrast.
        TColor Background =
            View.Vacations && View.Vacations->FindVacation(VacationName, Date) ? Colors.Vacation : Colors.Days;
        TColor TextColor = DayTextColor(Date, HolidayCode(View.State, Date), Background, Colors);
        if (Date == View.Today) {
            Background = Colors.Today;
            TextColor = GetContrastColor(Background);
        }
        TSheetCell Cell{skDay, CellRect(Place.x(), Place.y()), QString::number(Day), Background, TextColor, Date};
        Cell.Selected = Date == View.Selected;
        Cell.InMark = View.Marks && View.Marks->In(Date);
        Cell.OutMark = View.Marks && View.Marks->Out(Date);
        Cells.append(Cell);
    }
    return Cells;
}

int TYearCalendarLayout::ScrollTopFor(int Month) const
{
    // Puts the sheet before Month at the top; January and February both give 0.
    return std::max(0, SheetRows * FCell.height() * (Month - 2));
}

QFont SheetFont(const QFont &Font, int CellHeight)
{
    QFont Result = Font;
    int Size = std::max(CellHeight, 1);
    Result.setPixelSize(Size);
    // Shrinks the pixel size one step at a time until the line height fits the cell, stopping at
    // 1.
    while (Size > 1 && QFontMetrics(Result).height() > CellHeight) {
        --Size;
        Result.setPixelSize(Size);
    }
    return Result;
}

void DrawCellText(QPainter &Canvas, const QRect &Rect, const QString &Text, TColor Background,
                  TColor TextColor, bool HCentre, bool VCentre)
{
    Canvas.fillRect(Rect, ColorToQColor(Background));
    if (Text.isEmpty())
        return;
    const QFontMetrics Metrics = Canvas.fontMetrics();
    // Text that is not centred sits 2 pixels in from the top-left corner.
    const int X = HCentre ? Rect.left() + (Rect.width() - Metrics.horizontalAdvance(Text)) / 2 : Rect.left() + 2;
    const int Y = VCentre ? Rect.top() + (Rect.height() - Metrics.height()) / 2 : Rect.top() + 2;
    Canvas.save();
    // The clip keeps long text inside the cell, and save and restore return the caller's pen and
    // clip.
    Canvas.setClipRect(Rect, Qt::IntersectClip);
    Canvas.setPen(ColorToQColor(TextColor));
    Canvas.drawText(X, Y + Metrics.ascent(), Text);
    Canvas.restore();
}

void PaintCalendarSheet(QPainter &Canvas, const QList<TSheetCell> &Cells, const TCalendarColors &Colors)
{
    Canvas.save();
    // Antialiasing is off so the outlines and triangles fall on whole pixels.
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    for (const TSheetCell &Cell : Cells) {
        const bool Centred = Cell.Kind != skTitle;
        DrawCellText(Canvas, Cell.Rect, Cell.Text, Cell.Background, Cell.TextColor, Centred, true);
        if (Cell.Kind != skDay)
            continue;
        const int X = Cell.Rect.x();
        const int Y = Cell.Rect.y();
        const int W = Cell.Rect.width();
        const int H = Cell.Rect.height();
        if (Cell.Selected) {
            Canvas.setPen(ColorToQColor(Colors.Selection));
            Canvas.setBrush(Qt::NoBrush);
            // The two outlines, the second inset by one pixel, form a 2-pixel selection frame
            // inside the cell. With a one-pixel pen, a rectangle W - 1 wide covers W pixels.
            Canvas.drawRect(X, Y, W - 1, H - 1);
            Canvas.drawRect(X + 1, Y + 1, W - 3, H - 3);
        }
        if (Cell.InMark) {
            Canvas.setPen(ColorToQColor(Colors.InMark));
            Canvas.setBrush(ColorToQColor(Colors.InMark));
            // The triangle spans the cell's last 6 columns and rows and marks the bottom-right
            // corner that DayCornerAt reports as dcIn.
            Canvas.drawPolygon(QPolygon({QPoint(X + W - 6, Y + H - 1), QPoint(X + W - 1, Y + H - 1),
                                         QPoint(X + W - 1, Y + H - 6)}));
        }
        if (Cell.OutMark) {
            Canvas.setPen(ColorToQColor(Colors.OutMark));
            Canvas.setBrush(ColorToQColor(Colors.OutMark));
            // The outgoing mark is the same triangle at the top-right, which is DayCornerAt's
            // dcOut corner.
            Canvas.drawPolygon(QPolygon({QPoint(X + W - 6, Y), QPoint(X + W - 1, Y), QPoint(X + W - 1, Y + 5)}));
        }
    }
    Canvas.restore();
}
