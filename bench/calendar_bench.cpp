// The year calendar's work on every change of the document: rebuilding the
// day marks from all entries, beside a pass that only reads the entries'
// dates; and drawing the three sheets that the side panel shows, beside
// filling the same area.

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

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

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

void BM_ReadDates(benchmark::State &State)
{
    MakeEntries(int(State.range(0)));
    for (auto _ : State) {
        long long Sum = 0;
        for (const TThemeItem *Item : Entries)
            Sum += Item->InDate() + Item->OutDate();
        benchmark::DoNotOptimize(Sum);
    }
}

void BM_ComputeDayMarks(benchmark::State &State)
{
    MakeEntries(int(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(ComputeDayMarks(Entries, 2024));
}

const QSize Cell(27, 17);

void BM_FillSheets(benchmark::State &State)
{
    const TYearCalendarLayout Layout(Cell);
    QImage Image(Layout.Size().width(), 3 * Layout.SheetRect(1).height(), QImage::Format_RGB32);
    for (auto _ : State) {
        QPainter Canvas(&Image);
        Canvas.fillRect(Image.rect(), Qt::white);
    }
}

void BM_PaintSheets(benchmark::State &State)
{
    const TYearCalendarLayout Layout(Cell);
    MakeEntries(1000);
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
    for (auto _ : State) {
        QPainter Canvas(&Image);
        Canvas.setFont(Font);
        Canvas.translate(0, -Layout.SheetRect(9).top());
        for (int Month = 9; Month <= 11; ++Month)
            PaintCalendarSheet(Canvas, Layout.SheetCells(2023, Month, View), View.Colors);
    }
}

BENCHMARK(BM_ReadDates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputeDayMarks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillSheets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSheets)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &Report : Reports) {
            if (Report.run_type == Run::RT_Iteration && !Report.error_occurred)
                Times[Report.benchmark_name()] = Report.GetAdjustedCPUTime();
        }
    }

    void PrintRatio(const std::string &What, const std::string &Name, const std::string &Baseline) const
    {
        const auto Found = Times.find(Name);
        const auto Base = Times.find(Baseline);
        if (Found != Times.end() && Base != Times.end() && Base->second > 0)
            std::printf("%-40s %9.1f us, %6.1f x %s\n", What.c_str(), Found->second, Found->second / Base->second,
                        Baseline.c_str());
    }

    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir Dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Dir.path()));
    QApplication App(argc, argv);

    benchmark::Initialize(&argc, argv);
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    for (const char *Count : {"1000", "10000"})
        Reporter.PrintRatio(std::string("day marks of ") + Count + " entries", std::string("BM_ComputeDayMarks/") + Count,
                            std::string("BM_ReadDates/") + Count);
    Reporter.PrintRatio("three month sheets", "BM_PaintSheets", "BM_FillSheets");
    benchmark::Shutdown();
    Items.clear();
    return 0;
}
