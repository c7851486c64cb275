// The year calendar's work on every change of the document: rebuilding the
// day marks from all entries, beside a pass that only reads the entries'
// dates; and drawing the three sheets that the side panel shows, beside
// filling the same area. Each pair in alternating rounds.

#include "BenchRounds.h"

#include "app/calendar/DayMarks.h"
#include "app/calendar/Vacations.h"
#include "app/calendar/YearCalendarLayout.h"
#include "data/ThemeItems.h"
#include "library/core/DateTimeUtils.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds synthetic entries, then times the calendar's day-mark rebuild and its sheet painting,
// each against a cheaper baseline over the same data. Items owns the entries and Entries lists the
// same objects as plain pointers, which is the form ComputeDayMarks and the painting take.
// MakeEntries must run before any timed function. main calls it again when the count changes, and
// each call drops the previous set first.
std::vector<std::unique_ptr<TThemeItem>> Items;
QList<TThemeItem *> Entries;

// Count entries spread over three years, a third of them without an
// outgoing date.
void MakeEntries(int Count)
{
    Items.clear();
    Entries.clear();
    const int First = static_cast<int>(QDate(2023, 1, 1).toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    for (int I = 0; I < Count; ++I) {
        auto Item = std::make_unique<TThemeItem>(First + (I * 7) % 1095);
        Item->SetOutDate(I % 3 == 0 ? -1 : First + (I * 11) % 1095);
        Entries.append(Item.get());
        Items.push_back(std::move(Item));
    }
}

double ReadDates()
{
    return BenchRounds::Milliseconds(
        [] {
            long long Sum = 0;
            for (const TThemeItem *Item : Entries)
                Sum += Item->InDate() + Item->OutDate();
            // Storing the sum in a volatile keeps the loop from being optimised away.
            volatile long long Kept = Sum;
            (void)Kept;
        },
        200);
}

double ComputeMarks()
{
    return BenchRounds::Milliseconds([] { ComputeDayMarks(Entries, 2024); }, 20);
}

const QSize Cell(27, 17);

double FillSheets()
{
    const TYearCalendarLayout Layout(Cell);
    QImage Image(Layout.Size().width(), 3 * Layout.SheetRect(1).height(), QImage::Format_RGB32);
    return BenchRounds::Milliseconds(
        [&] {
            QPainter Canvas(&Image);
            Canvas.fillRect(Image.rect(), Qt::white);
        },
        20);
}

double PaintSheets()
{
    const TYearCalendarLayout Layout(Cell);
    // The marks are built once for 2023, the year painted, outside the timed part.
    const TDayMarks Marks = ComputeDayMarks(Entries, 2023);
    TVacations Vacations;
    Vacations.LoadVacations(gsThueringen, 2023);
    TSheetView View;
    View.State = gsThueringen;
    View.Today = QDate(2023, 10, 5);
    View.Selected = QDate(2023, 10, 9);
    View.Vacations = &Vacations;
    View.Marks = &Marks;
    QImage Image(Layout.Size().width(), 3 * Layout.SheetRect(1).height(), QImage::Format_RGB32);
    const QFont Font = SheetFont(QFont(QStringLiteral("Tahoma"), 8), Cell.height());
    return BenchRounds::Milliseconds(
        [&] {
            QPainter Canvas(&Image);
            Canvas.setFont(Font);
            // Shifts the drawing so that sheet 9's top lands on the image's first row. The image
            // is three sheet heights tall, so months 9 to 11 fill it.
            Canvas.translate(0, -Layout.SheetRect(9).top());
            for (int Month = 9; Month <= 11; ++Month)
                PaintCalendarSheet(Canvas, Layout.SheetCells(2023, Month, View), View.Colors);
        },
        20);
}

}  // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform so the run needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir Dir;
    // Points the settings at the temporary folder, so the user's own are untouched.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Dir.path()));
    QApplication App(argc, argv);

    for (const int Count : {1000, 10000}) {
        MakeEntries(Count);
        BenchRounds::PrintRatio("day marks of " + std::to_string(Count) + " entries",
                                BenchRounds::Alternate(ComputeMarks, ReadDates), "reading their dates");
    }
    MakeEntries(1000);
    BenchRounds::PrintRatio("three month sheets", BenchRounds::Alternate(PaintSheets, FillSheets), "filling the area");
    Items.clear();
    return 0;
}
